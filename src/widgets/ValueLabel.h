#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvRevision
{
// The rounded read-out that floats over a slider while it is dragged.
class ValueLabel : public juce::Label
{
public:
    using juce::Label::Label;
    ~ValueLabel() override = default;

    void paint (juce::Graphics& g) override;
};
} // namespace ZorvRevision
