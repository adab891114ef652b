/*
 * Turns a slider's state and properties into one ring-knob drawing call. The start and end angles
 * passed in are ignored; the knob gets the slider position and value.
 */
#include "widgets/KnobLookAndFeel.h"

#include "widgets/ZorvFigmaRingKnob.h"

namespace CleanTopUI
{
void KnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float sliderPos, float, float,
                                        juce::Slider& slider)
{
    const auto& props = slider.getProperties();
    const bool inactive = ! slider.isEnabled() || (bool) props.getWithDefault ("cleanInactive", false);
    const float s = (float) juce::jmin (w, h);
    // The largest centred square: an area of 100 x 60 at the origin gives a 60 x 60 square at x =
    // 20, y = 0.
    const juce::Rectangle<float> square ((float) x + ((float) w - s) * 0.5f, (float) y + ((float) h - s) * 0.5f, s, s);
    ZorvFigma::drawRingKnob (g, square, sliderPos, (int) props.getWithDefault ("figmaRing", 99),
                             (int) props.getWithDefault ("figmaFormat", 0), slider.getValue(), inactive ? 0.44f : 1.0f);
}
} // namespace CleanTopUI
