/*
 * Picks one picture from a vertical strip for a rotary slider and draws it scaled into the
 * slider's bounds. The choice is a pure function of the range, value and position, so it can be
 * made without any drawing.
 */
#include "editor/FilmStripLookAndFeel.h"

#include "widgets/DesignRounding.h"

#include <cmath>

int FilmStripLookAndFeel::frameFor (int n, Range r, double value, double sliderPos, double start, double end) noexcept
{
    const auto whole = [] (double v) { return v == std::floor (v); };
    const int steps = designRound::nearest (r.maximum - r.minimum);
    // With a range of -5 to 5, interval 1 and 11 frames, value 2 shows frame 7. Going by the value
    // keeps steps exact even if the slider's travel is skewed.
    if (r.interval >= 1.0 && whole (r.interval) && whole (r.minimum) && n == steps + 1)
        return juce::jlimit (0, steps, designRound::nearest (value) - designRound::nearest (r.minimum));
    // With 101 frames and proportions 0.1 to 0.9, position 0.25 becomes 0.3 and shows frame 30.
    const double p = (end - start) * juce::jlimit (0.0, 1.0, sliderPos) + start;
    return juce::jlimit (0, n - 1, designRound::nearest ((n - 1) * p));
}

void FilmStripLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float sliderPos,
                                             float startAngle, float endAngle, juce::Slider& slider)
{
    if (! strip.isValid() || frameCount <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, w, h, sliderPos, startAngle, endAngle, slider);
        return;
    }
    const int fh = strip.getHeight() / frameCount;
    const int k = frameFor (frameCount, { slider.getMinimum(), slider.getMaximum(), slider.getInterval() },
                            slider.getValue(), sliderPos, startProportion, endProportion);
    g.drawImage (strip, x, y, w, h, 0, k * fh, strip.getWidth(), fh);
}
