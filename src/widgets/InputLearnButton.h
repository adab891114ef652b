#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The LEARN button of the input gain: an outline button that always reads "LEARN".
class InputLearnButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    ~InputLearnButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
