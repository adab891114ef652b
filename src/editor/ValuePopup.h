#pragma once

#include <juce_graphics/juce_graphics.h>

// The arithmetic of the value read-out that floats over a dragged slider.
namespace valuePopup
{
// Where the read-out goes: above the slider (`slider` in editor pixels), below it when there is
// no room above, kept 4 pixels inside the editor.
juce::Rectangle<int> bounds (juce::Rectangle<int> slider, float scale, int editorWidth, int editorHeight) noexcept;

// Its font height for the scale.
float fontHeight (float scale) noexcept;

struct SliderState
{
    double value, minimum, maximum, interval;
    juce::String revisionParam; // the bound parameter of device and panel controls, or empty
    juce::String parameterText; // that parameter's current value text
    juce::String sliderText;    // the slider's own text for the value
};

// The words and units that suit the control.
juce::String text (const SliderState& s);
} // namespace valuePopup
