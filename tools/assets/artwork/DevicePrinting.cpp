/*
 * Prints legends, outlined words and knob scales onto a unit's canvas. Outlines are filled through
 * ink(), which lays an optional light edge under the colour, and a knob's legend goes through
 * centredText() with the same colour and lift as its ticks.
 */
#include "DevicePrinting.h"

#include "DeviceControlArt.h"

#include <cmath>

namespace art::devices
{
void centredText (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Point<float> c,
                  juce::Colour colour, float lift)
{
    printed (g, s, f, { c.x - 200.0f, c.y - f.getHeight() * 0.6f, 400.0f, f.getHeight() * 1.2f },
             juce::Justification::centred, colour, lift);
}

juce::Path word (const juce::String& s, const juce::Font& f, juce::Point<float> c, float sx, float shear)
{
    auto p = textPath (s, f, 0.0f, 0.0f);
    // Stretch and slant come before measuring, so the finished shape's bounds are centred, not the
    // text's baseline.
    p.applyTransform (juce::AffineTransform::scale (sx, 1.0f).sheared (shear, 0.0f));
    const auto b = p.getBounds();
    p.applyTransform (juce::AffineTransform::translation (c.x - b.getCentreX(), c.y - b.getCentreY()));
    return p;
}

void ink (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float lift)
{
    // The light copy goes down first, one unit lower, so the ink covers all but its bottom edge;
    // lift is its opacity.
    if (lift > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (lift));
        g.fillPath (p, juce::AffineTransform::translation (0.0f, 1.0f));
    }
    g.setColour (colour);
    g.fillPath (p);
}

void printKnobScale (juce::Graphics& g, const Control& c, float r, juce::Colour colour, float lift)
{
    const auto centre = c.bounds.centre();
    // The gap is at least 7: radius 30 gives a ring at 37, radius 50 one at 59.
    const float ring = r + std::max (7.0f, r * 0.18f);
    for (int i = 0; i < 11; ++i)
    {
        // Steps of 30 degrees: i = 0 gives -150, 5 gives 0 (straight up), 10 gives 150.
        const float a = juce::degreesToRadians (-knobSweepDegrees + 2.0f * knobSweepDegrees * (float) i / 10.0f);
        const bool major = i == 0 || i == 10 || i == 5;
        const float len = major ? 8.0f : 5.0f, width = major ? 2.6f : 1.8f;
        juce::Path tick;
        tick.startNewSubPath (centre.x + std::sin (a) * ring, centre.y - std::cos (a) * ring);
        tick.lineTo (centre.x + std::sin (a) * (ring + len), centre.y - std::cos (a) * (ring + len));
        juce::Path stroke;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroke, tick);
        ink (g, stroke, colour.withMultipliedAlpha (major ? 1.0f : 0.8f), lift);
    }
    if (c.legend.isNotEmpty())
    {
        const float size = r > 40.0f ? 19.0f : 16.0f;
        // The top tick reaches 8 beyond the ring, so a legend above needs more room than one
        // below, where the sweep leaves a gap. Any side other than above prints below.
        const float y = c.legendSide == Legend::above ? centre.y - ring - 22.0f : centre.y + ring + 16.0f;
        centredText (g, c.legend, sans (size, true, 0.1f), { centre.x, y }, colour, lift);
    }
}
} // namespace art::devices
