#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Rotary sliders drawn as one frame of a vertical strip of knob pictures. Without a strip the
// framework's own rotary slider is drawn.
class FilmStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~FilmStripLookAndFeel() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int w, int h, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;

    struct Range
    {
        double minimum, maximum, interval;
    };
    // The frame for a value: a stepped slider with one frame per step shows its step; any other
    // shows the frame nearest its position between the start and end proportions.
    static int frameFor (int frames, Range range, double value, double sliderPos, double start, double end) noexcept;

    juce::Image strip;
    int frameCount = 0;
    double startProportion = 0.0;
    double endProportion = 1.0;
};
