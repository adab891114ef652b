#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace CleanTopUI
{
// Rotary sliders as design ring knobs. Reads the slider's properties "figmaRing" (65, 99 or 149;
// 99 when absent), "figmaFormat" (read-out format, 0 when absent) and "cleanInactive" (drawn
// dimmed, as a disabled slider is).
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~KnobLookAndFeel() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int w, int h, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;
};
} // namespace CleanTopUI
