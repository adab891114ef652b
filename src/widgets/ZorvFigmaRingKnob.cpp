#include "widgets/ZorvFigmaRingKnob.h"

#include "widgets/DesignRounding.h"
#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"

namespace ZorvFigma
{
juce::String ringKnobText (int format, double value, float sliderPos)
{
    switch (format)
    {
        case 0:
            return {};
        case 1:
            return juce::String (value, 1) + " dB";
        case 2:
            return juce::String (designRound::nearest (value));
        case 3:
            return value <= -60.0 ? juce::String ("-inf") : juce::String (value, 1);
        default:
            return juce::String (designRound::nearest ((double) sliderPos * 100.0));
    }
}

void drawRingKnob (juce::Graphics& g, juce::Rectangle<float> r, float sliderPos, int ring, int format, double value,
                   float alpha)
{
    const char* name = ring == 65 ? "knob_ring_65.svg" : ring == 149 ? "knob_ring_149.svg" : "knob_ring_99.svg";
    svg (name, false).draw (g, r, alpha);

    const float w = r.getWidth();
    const auto c = r.getCentre();
    const auto colour = juce::Colour (0xffa3a3a3).withMultipliedAlpha (alpha);
    {
        juce::Graphics::ScopedSaveState save (g);
        const float degrees = juce::jlimit (0.0f, 1.0f, sliderPos) * 240.0f - 120.0f;
        g.addTransform (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), c.x, c.y));
        g.setColour (colour);
        g.fillRoundedRectangle (c.x - 0.02525f * w, r.getY() + 0.0808f * w, 0.0505f * w, 0.1313f * w, 0.0202f * w);
    }

    if (format == 0)
        return;
    const float t = ring == 149 ? 25.5f : 16.0f;
    const float s = w / (float) (ring == 65 || ring == 149 ? ring : 99);
    g.setColour (colour);
    g.setFont (font (t, false, 0.1f * t, s));
    g.drawText (ringKnobText (format, value, sliderPos),
                juce::Rectangle<float> (c.x + 0.05f * t * s - 1500.0f, c.y - 0.575f * t * s + 0.0165f * t * s, 3000.0f,
                                        1.117f * t * s),
                juce::Justification::centred, false);
}
} // namespace ZorvFigma
