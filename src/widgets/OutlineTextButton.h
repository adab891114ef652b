#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvFigma
{
// The outline text button of the design style, with its own text; focus is not shown.
class OutlineTextButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    ~OutlineTextButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace ZorvFigma
