#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Vertical faders drawn as a dark slot with scale ticks and a metal cap.
class FaderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~FaderLookAndFeel() override = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int w, int h, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
