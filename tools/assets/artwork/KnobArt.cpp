// Knob film strips: 129 frames stacked vertically, the pointer swept from 150 degrees left of top
// to 150 degrees right of it. The light stays put while the knob turns: the shadow, the sheen of
// the spun cap and the lit edge are the same in every frame; the knurling and the pointer turn.
#include "Artwork.h"

#include <cmath>

namespace art
{
namespace
{
constexpr int frames = 129;

struct KnobStyle
{
    int size;           // frame width and height
    float radius;       // of the knob, in frame units
    juce::Colour skirt; // body colour
    juce::Colour cap;   // spun metal cap; transparent for none
    float capRadius;    // fraction of the radius
    int ridges;
    juce::Colour pointer;
};

// The light's direction in the picture plane (toward the upper left).
const float lightAngle = std::atan2 (-0.60f, -0.42f);

juce::Image spunCap (int diameter, juce::Colour colour, std::uint32_t seed)
{
    auto image = newImage (diameter, diameter);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const float r = (float) diameter * 0.5f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x)
        {
            const float dx = (float) x + 0.5f - r, dy = (float) y + 0.5f - r;
            const float d = std::sqrt (dx * dx + dy * dy);
            const float coverage = juce::jlimit (0.0f, 1.0f, r - d);
            if (coverage <= 0.0f)
                continue;
            const float a = std::atan2 (dy, dx);
            // Circular brushing lights up along the line toward the light, a bow tie that stays.
            const float sheen = std::pow (std::abs (std::cos (a - lightAngle)), 6.0f);
            const float rings =
                valueNoise (d * 1.3f, 0.5f, seed) * 0.5f + valueNoise (d * 0.25f, 3.5f, seed + 1U) * 0.5f;
            const float k = 0.62f + 0.42f * sheen + 0.14f * (rings - 0.5f) - 0.1f * d / r;
            const auto ch = [k] (float c)
            { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (c * k * 255.0f)); };
            data.setPixelColour (
                x, y,
                juce::Colour (ch (colour.getFloatRed()), ch (colour.getFloatGreen()), ch (colour.getFloatBlue()))
                    .withAlpha (coverage));
        }
    return image;
}

void drawFrame (juce::Graphics& g, const KnobStyle& s, float angle, const juce::Image& cap, const juce::Image& shadow)
{
    const float c = (float) s.size * 0.5f, R = s.radius;
    place (g, shadow, 0, 0);

    // Skirt body: a cylinder lit from the upper left.
    juce::ColourGradient body (s.skirt.brighter (0.5f), c - R, c - R, s.skirt.darker (0.8f), c + R * 0.8f, c + R,
                               false);
    g.setGradientFill (body);
    g.fillEllipse (c - R, c - R, 2.0f * R, 2.0f * R);

    // Knurling: ridges round the edge, each facet as bright as it faces the light.
    const float inner = R * 0.8f;
    for (int i = 0; i < s.ridges; ++i)
    {
        const float a = angle + 2.0f * pi * (float) i / (float) s.ridges;
        const float half = pi / (float) s.ridges * 0.55f;
        juce::Path ridge;
        ridge.startNewSubPath (c + std::cos (a - half) * inner, c + std::sin (a - half) * inner);
        ridge.lineTo (c + std::cos (a - half * 0.8f) * R, c + std::sin (a - half * 0.8f) * R);
        ridge.lineTo (c + std::cos (a + half * 0.8f) * R, c + std::sin (a + half * 0.8f) * R);
        ridge.lineTo (c + std::cos (a + half) * inner, c + std::sin (a + half) * inner);
        ridge.closeSubPath();
        const float facing = std::cos (a - lightAngle);
        const float k = 0.5f + 0.5f * facing;
        g.setColour (facing > 0.0f ? juce::Colours::white.withAlpha (0.05f + 0.28f * k * k)
                                   : juce::Colours::black.withAlpha (0.35f * -facing));
        g.fillPath (ridge);
    }
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (c - inner, c - inner, 2.0f * inner, 2.0f * inner, 1.0f);

    // The flat top of the skirt, and its lit edge.
    juce::ColourGradient top (s.skirt.brighter (0.25f), c - inner, c - inner, s.skirt.darker (0.4f), c + inner,
                              c + inner, false);
    g.setGradientFill (top);
    g.fillEllipse (c - inner + 1.5f, c - inner + 1.5f, 2.0f * inner - 3.0f, 2.0f * inner - 3.0f);
    juce::Path rim;
    rim.addCentredArc (c, c, R - 0.8f, R - 0.8f, 0.0f, lightAngle + pi * 0.5f - 1.1f, lightAngle + pi * 0.5f + 1.1f,
                       true);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.strokePath (rim, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    juce::Path rimInner;
    rimInner.addCentredArc (c, c, inner - 2.0f, inner - 2.0f, 0.0f, lightAngle + pi * 0.5f - 1.0f,
                            lightAngle + pi * 0.5f + 1.0f, true);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.strokePath (rimInner, juce::PathStrokeType (1.0f));

    // Pointer line painted on the skirt top.
    const float px = std::sin (angle), py = -std::cos (angle);
    const float pw = std::max (2.0f, R * 0.075f);
    juce::Path pointer;
    pointer.startNewSubPath (c + px * R * (s.cap.isTransparent() ? 0.3f : s.capRadius + 0.04f),
                             c + py * R * (s.cap.isTransparent() ? 0.3f : s.capRadius + 0.04f));
    pointer.lineTo (c + px * (inner - 2.0f), c + py * (inner - 2.0f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (pointer,
                  juce::PathStrokeType (pw + 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (s.pointer);
    g.strokePath (pointer, juce::PathStrokeType (pw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (! s.cap.isTransparent())
    {
        const float cr = R * s.capRadius;
        juce::Path capShape;
        capShape.addEllipse (c - cr, c - cr, 2.0f * cr, 2.0f * cr);
        softShadow (g, capShape, cr * 0.12f, shadowOffset (cr * 0.06f), 0.6f);
        place (g, cap, (int) std::lround (c - cr), (int) std::lround (c - cr));
        // Chamfer: lit on the upper left, dark on the lower right.
        juce::ColourGradient chamfer (juce::Colours::white.withAlpha (0.8f), c - cr, c - cr,
                                      juce::Colours::black.withAlpha (0.6f), c + cr, c + cr, false);
        g.setGradientFill (chamfer);
        g.drawEllipse (c - cr + 0.8f, c - cr + 0.8f, 2.0f * cr - 1.6f, 2.0f * cr - 1.6f, 1.6f);
        // Engraved index on the cap, in line with the pointer.
        juce::Path mark;
        mark.startNewSubPath (c + px * cr * 0.45f, c + py * cr * 0.45f);
        mark.lineTo (c + px * cr * 0.86f, c + py * cr * 0.86f);
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.strokePath (mark,
                      juce::PathStrokeType (pw * 0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (0.4f, 0.8f));
        g.setColour (juce::Colour (0xff1a1a1c));
        g.strokePath (mark,
                      juce::PathStrokeType (pw * 0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

juce::Image strip (const KnobStyle& s, std::uint32_t seed)
{
    const int cd = (int) std::lround (s.radius * s.capRadius * 2.0f);
    const auto cap = s.cap.isTransparent() ? juce::Image() : spunCap (cd, s.cap, seed);
    auto shadow = newImage (s.size, s.size);
    {
        juce::Graphics g (shadow);
        const float c = (float) s.size * 0.5f, R = s.radius;
        juce::Path disc;
        disc.addEllipse (c - R, c - R, 2.0f * R, 2.0f * R);
        softShadow (g, disc, R * 0.22f, shadowOffset (R * 0.14f), 0.8f);
        softShadow (g, disc, R * 0.06f, shadowOffset (R * 0.03f), 0.6f);
    }
    auto image = newImage (s.size, s.size * frames);
    juce::Graphics g (image);
    for (int k = 0; k < frames; ++k)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, k * s.size);
        g.reduceClipRegion (0, 0, s.size, s.size);
        drawFrame (g, s, juce::degreesToRadians (-150.0f + 300.0f * (float) k / (float) (frames - 1)), cap, shadow);
    }
    return image;
}
} // namespace

void makeKnobStrips (Output& out)
{
    // The amp knobs: black knurled skirts under spun aluminium caps.
    out.archivePng ("legacy/Knob02_129.png", strip ({ 150, 53.0f, juce::Colour (0xff1c1b1b), juce::Colour (0xffd9dade),
                                                      0.6f, 44, juce::Colour (0xfff4f1ea) },
                                                    7U));
    // Two plainer strips for the other film-strip looks.
    out.archivePng ("legacy/Knob01_129.png", strip ({ 110, 40.0f, juce::Colour (0xff3a3b3f), juce::Colour (0xffc9cbd0),
                                                      0.72f, 36, juce::Colour (0xffffffff) },
                                                    8U));
    out.archivePng ("legacy/Knob04_129.png",
                    strip ({ 110, 40.0f, juce::Colour (0xff141414), juce::Colours::transparentBlack, 0.0f, 32,
                             juce::Colour (0xffffb45a) },
                           9U));
}
} // namespace art
