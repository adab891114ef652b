#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A lit text pill (the Mono/Stereo pairs): dim when off, brighter when on, lit when an on
// button is hovered, pressed or focused.
class DunmorReadoutButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    ~DunmorReadoutButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
