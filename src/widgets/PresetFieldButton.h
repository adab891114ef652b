#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The click target over the preset name field: transparent, with the dropdown arrow drawn at the
// field's right end in its own proportions, brighter under the mouse and when pressed.
class PresetFieldButton : public juce::Button
{
public:
    PresetFieldButton();
    ~PresetFieldButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // Where the arrow goes in a field of the given size: a box as tall as half the field, in the
    // arrow's proportions, its right edge a quarter of the field's height in from the right.
    static juce::Rectangle<float> arrowArea (juce::Rectangle<float> field, int arrowWidth, int arrowHeight) noexcept;

    juce::Image arrow;
};
