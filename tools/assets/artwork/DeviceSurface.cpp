/*
 * Builds the picture of a rounded box by turning its shape into heights, lighting them and
 * trimming the result to the outline. In litBody, edgeDistance gives a depth inside the edge,
 * which becomes a curved rim, and grain adds the paint's relief on top. recipeFor then sets how
 * the paint takes the light and tint supplies the base colour pixel by pixel. The room gradient
 * and dark outline go on last, over the trimmed image.
 */
#include "DeviceSurface.h"

#include <cmath>

namespace art::devices
{
namespace
{
// Signed distance to the edge of a rounded rectangle: negative inside.
float edgeDistance (float px, float py, juce::Rectangle<float> r, float corner) noexcept
{
    // Folding the point about the centre lets one corner stand for all four. In a 100 by 60 box
    // with corner 10, the centre gives qx = -40 and qy = -20, so the result is -20 - 10 = -30: the
    // nearest edge is 30 away.
    const float qx = std::abs (px - r.getCentreX()) - (r.getWidth() * 0.5f - corner);
    const float qy = std::abs (py - r.getCentreY()) - (r.getHeight() * 0.5f - corner);
    const float ox = std::max (qx, 0.0f), oy = std::max (qy, 0.0f);
    return std::sqrt (ox * ox + oy * oy) + std::min (std::max (qx, qy), 0.0f) - corner;
}

juce::Colour scaled (juce::Colour c, float k) noexcept
{
    // Clamping before the cast keeps bright flakes from wrapping round: 0.8 at k = 1.45 comes to
    // 296 and is stored as 255. The result is opaque, whatever alpha c had.
    const auto ch = [k] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * k * 255.0f)); };
    return juce::Colour (ch (c.getFloatRed()), ch (c.getFloatGreen()), ch (c.getFloatBlue()));
}

struct Recipe
{
    float relief, ambient, diffuse, specular, shininess;
};

Recipe recipeFor (Paint paint) noexcept
{
    switch (paint)
    {
        case Paint::gloss:
            return { 1.0f, 0.44f, 0.6f, 0.5f, 60.0f };
        case Paint::metallic:
            return { 1.0f, 0.44f, 0.6f, 0.38f, 32.0f };
        case Paint::hammertone:
            return { 1.0f, 0.42f, 0.62f, 0.42f, 24.0f };
        case Paint::brushed:
            return { 1.0f, 0.46f, 0.58f, 0.3f, 14.0f };
        case Paint::wrinkle:
            return { 1.0f, 0.5f, 0.55f, 0.1f, 10.0f };
        case Paint::pebble:
            return { 1.0f, 0.46f, 0.58f, 0.24f, 16.0f };
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new Paint lacks a case.
    return { 1.0f, 0.45f, 0.6f, 0.2f, 20.0f };
}

// The texture's own relief, added to the rim's rounding.
float grain (Paint paint, int x, int y, std::uint32_t seed) noexcept
{
    const float fx = (float) x, fy = (float) y;
    switch (paint)
    {
        case Paint::gloss:
            return 0.22f * valueNoise (fx / 4.0f, fy / 4.0f, seed);
        case Paint::metallic:
            return 0.12f * valueNoise (fx / 3.0f, fy / 3.0f, seed);
        case Paint::hammertone:
        {
            // Squaring d flattens the bottom of each dimple and steepens its sides.
            const float d = cells (fx / 11.0f, fy / 11.0f, seed);
            return 2.4f * d * d + 0.1f * valueNoise (fx / 2.0f, fy / 2.0f, seed + 1U);
        }
        case Paint::brushed:
            // No relief here: the brushing comes from the streaks in tint.
            return 0.0f;
        case Paint::wrinkle:
            return 0.9f * fbm (fx / 2.2f, fy / 2.2f, 3, seed);
        case Paint::pebble:
            return 1.5f * fbm (fx / 6.0f, fy / 6.0f, 2, seed) + 0.15f * valueNoise (fx / 1.5f, fy / 1.5f, seed + 2U);
    }
    return 0.0f;
}

juce::Colour tint (const Surface& s, int x, int y) noexcept
{
    const float fx = (float) x, fy = (float) y;
    const float cloud = fbm (fx / 90.0f, fy / 90.0f, 3, s.seed + 11U) - 0.5f;
    const float speck = hash01 (x, y, s.seed + 5U);
    switch (s.paint)
    {
        case Paint::gloss:
            return scaled (s.colour, 1.0f + 0.03f * cloud);
        case Paint::metallic:
        case Paint::hammertone:
        {
            // Specks above 0.993 become flakes at 1.45 times the colour. The rest run from 0.93 to
            // about 1.05, so a speck of 0.5 gives 0.99.
            const float flake = speck > 0.993f ? 1.45f : 0.93f + 0.12f * speck;
            return scaled (s.colour, flake + 0.05f * cloud);
        }
        case Paint::brushed:
        {
            // Each row starts at its own place in the noise, so no lattice column lines up.
            const float shift = hash01 (y, 0, s.seed + 3U) * 4000.0f;
            // x is divided far more than y, so the noise stretches into long streaks along x yet
            // changes from row to row.
            const float streak = valueNoise ((fx + shift) / 70.0f, fy * 0.9f, s.seed) * 0.55f
                                 + valueNoise ((fx + shift) / 320.0f, fy * 0.3f, s.seed + 1U) * 0.45f;
            return scaled (s.colour, 0.92f + 0.22f * (streak - 0.5f) + 0.04f * (speck - 0.5f));
        }
        case Paint::wrinkle:
        case Paint::pebble:
            return scaled (s.colour, 0.97f + 0.06f * speck + 0.04f * cloud);
    }
    return s.colour;
}
} // namespace

juce::Path bodyOutline (juce::Rectangle<float> area, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (area, corner);
    return p;
}

juce::Image litBody (int w, int h, juce::Rectangle<float> area, float corner, float fillet, const Surface& s)
{
    const auto height = makePlane (w, h,
                                   [&] (int x, int y)
                                   {
                                       const float depth =
                                           -edgeDistance ((float) x + 0.5f, (float) y + 0.5f, area, corner);
                                       // t runs from 0 at the edge to 1 at fillet units inside;
                                       // fillet divides, so it must be above zero.
                                       const float t = juce::jlimit (0.0f, 1.0f, depth / fillet);
                                       // A quarter circle in profile: with fillet 10, a depth of 5
                                       // gives t = 0.5 and a rim of 8.66, and from depth 10 inward
                                       // it stays at 10.
                                       const float rim = fillet * std::sqrt (1.0f - (1.0f - t) * (1.0f - t));
                                       // The texture fades out where the rim turns away.
                                       return rim + grain (s.paint, x, y, s.seed) * t;
                                   });
    const auto r = recipeFor (s.paint);
    Finish finish;
    finish.colour = s.colour;
    finish.relief = r.relief;
    finish.ambient = r.ambient;
    finish.diffuse = r.diffuse;
    finish.specular = r.specular;
    finish.shininess = r.shininess;
    const auto lit = shade (height, finish, [&] (int x, int y) { return tint (s, x, y); });

    const auto outline = bodyOutline (area, corner);
    auto body = cut (lit, mask (w, h, [&] (juce::Graphics& g) { g.fillPath (outline); }));
    juce::Graphics g (body);
    // The clip keeps the wash and the stroke inside the outline, so about the inner 0.6 of the 1.2
    // wide line remains.
    g.reduceClipRegion (outline);
    // The room's light falls off from the upper left, and the lower rim sinks into shade.
    juce::ColourGradient room (juce::Colours::white.withAlpha (0.07f), area.getX(), area.getY(),
                               juce::Colours::black.withAlpha (0.16f), area.getRight(), area.getBottom(), false);
    // Clear at 45 percent of the way, so the white wash has faded out before the black one begins.
    room.addColour (0.45, juce::Colours::transparentWhite);
    g.setGradientFill (room);
    g.fillPath (outline);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (outline, juce::PathStrokeType (1.2f));
    return body;
}
} // namespace art::devices
