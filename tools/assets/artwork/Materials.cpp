/*
 * Makes surface textures as images and draws small hardware straight into a graphics context.
 * tolex, grilleCloth and woodSlats build a plane of heights and pass it to shade with a colour
 * callback, while brushedMetal, floorBoards and paintedMetal skip the heights and work out a
 * brightness factor per pixel through paint and scaled. Variation comes from pixel position and
 * seed, so equal arguments repeat the same texture. The drawing functions layer shadow, body and
 * highlights from back to front, so their order of calls matters, and they leave the context's
 * colour or fill changed.
 */
#include "Materials.h"

#include <cmath>

namespace art::materials
{
namespace
{
// Eases from 0 at a to 1 at b with flat ends; a and b must differ because their gap divides. With
// a = 0 and b = 4, x = 1 gives t = 0.25 and a result of 0.156.
float smoothstep (float a, float b, float x) noexcept
{
    const float t = juce::jlimit (0.0f, 1.0f, (x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// Multiplies the channels and clamps them, so 0.9 at k = 1.2 comes to 275 and is stored as 255.
// The alpha of c is dropped and the result is opaque.
juce::Colour scaled (juce::Colour c, float k) noexcept
{
    const auto ch = [k] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * k * 255.0f)); };
    return juce::Colour (ch (c.getFloatRed()), ch (c.getFloatGreen()), ch (c.getFloatBlue()));
}

// Writes every pixel of an opaque image from a colour function.
juce::Image paint (int w, int h, const std::function<juce::Colour (int, int)>& f)
{
    auto image = newImage (w, h, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    // Rows arrive as half-open ranges, so f should depend on x and y alone and not on the order in
    // which pixels are visited.
    parallelRows (h,
                  [&] (int y0, int y1)
                  {
                      for (int y = y0; y < y1; ++y)
                          for (int x = 0; x < w; ++x)
                              data.setPixelColour (x, y, f (x, y));
                  });
    return image;
}
} // namespace

juce::Image tolex (int w, int h, juce::Colour colour, float grain, std::uint32_t seed)
{
    const auto height =
        makePlane (w, h,
                   [&] (int x, int y)
                   {
                       // grain is the pebble spacing in pixels and must not be zero.
                       const float fx = (float) x / grain, fy = (float) y / grain;
                       // Pebbles: round bumps around scattered centres, two sizes, and a fine skin.
                       const float big = 1.0f - smoothstep (0.0f, 0.75f, cells (fx, fy, seed));
                       // The 2.3 scale, the shift of 17 and a separate seed keep the small bumps
                       // off the big ones' lattice.
                       const float small =
                           1.0f - smoothstep (0.0f, 0.7f, cells (fx * 2.3f + 17.0f, fy * 2.3f, seed + 3U));
                       return big * 0.75f + small * 0.3f + fbm (fx * 3.0f, fy * 3.0f, 2, seed + 9U) * 0.2f;
                   });
    Finish finish;
    finish.colour = colour;
    // Relief follows the pebble size, so coarse and fine grain keep similar slopes: grain 10 gives
    // 2.2 and grain 20 gives 4.4.
    finish.relief = grain * 0.22f;
    finish.ambient = 0.55f;
    finish.diffuse = 0.5f;
    // Darker covering gets the stronger highlight: 0.17 for black, 0.07 for white.
    finish.specular = 0.07f + 0.1f * (1.0f - colour.getPerceivedBrightness());
    finish.shininess = 9.0f;
    return shade (height, finish,
                  [&] (int x, int y)
                  {
                      // Slow mottling of the dye, as real covering has.
                      return scaled (colour, 0.9f + 0.2f * fbm ((float) x / 160.0f, (float) y / 160.0f, 3, seed + 21U));
                  });
}

juce::Image brushedMetal (int w, int h, juce::Colour colour, float roughness, std::uint32_t seed)
{
    return paint (w, h,
                  [&] (int x, int y)
                  {
                      const float fx = (float) x, fy = (float) y;
                      // Each row starts at its own place in the noise, so no lattice column lines up.
                      const float shift = hash01 (y, 0, seed + 3U) * 4000.0f;
                      // The large divisors on x draw the noise out into long horizontal streaks,
                      // while y moves almost a full lattice step per row.
                      const float streak = valueNoise ((fx + shift) / 90.0f, fy * 0.9f, seed) * 0.55f
                                           + valueNoise ((fx + shift) / 400.0f, fy * 0.3f, seed + 1U) * 0.45f;
                      const float speck = hash01 (x, y, seed + 2U) - 0.5f;
                      // v runs from 0 at the top to 1 at the bottom; the max avoids dividing by
                      // zero when the image is one row high.
                      const float v = (float) y / (float) std::max (1, h - 1);
                      const float sheen = 0.16f * std::exp (-std::pow ((v - 0.32f) / 0.22f, 2.0f)) - 0.10f * v
                                          + 0.06f * (1.0f - (float) x / (float) std::max (1, w));
                      // roughness scales the streaks alone, so at 0 the speck and sheen remain. At
                      // the left edge with v = 0.32 the sheen is 0.16 - 0.032 + 0.06 = 0.188, and
                      // with neutral noise k is 1.108.
                      const float k = 0.92f + roughness * 0.22f * (streak - 0.5f) + 0.03f * speck + sheen;
                      return scaled (colour, k);
                  });
}

juce::Image grilleCloth (int w, int h, juce::Colour threadA, juce::Colour threadB, float pitch, std::uint32_t seed)
{
    // Filled while the heights are computed and read back by the colour callback, so makePlane has
    // to finish before shade starts. Each pixel writes its own slot.
    std::vector<juce::Colour> tint ((size_t) w * (size_t) h);
    const auto height =
        makePlane (w, h,
                   [&] (int x, int y)
                   {
                       // u and v run along the two diagonals, so the threads lie at 45 degrees.
                       // With pitch 10, pixel (12, 3) has u = 1.5 and v = 0.9: cells 1 and 0 have
                       // an odd sum, so the v thread is on top there.
                       const float u = ((float) x + (float) y) / pitch, v = ((float) x - (float) y) / pitch;
                       // v is negative wherever y exceeds x, and floor keeps the cells even across
                       // zero where a plain cast would make a double-width one.
                       const int iu = (int) std::floor (u), iv = (int) std::floor (v);
                       const float fu = u - (float) iu, fv = v - (float) iv;
                       // Plain weave: each thread passes over one crossing and under the next.
                       const bool uOnTop = ((iu + iv) & 1) == 0;
                       const float across = uOnTop ? fu : fv;
                       // The offset gives the v threads numbers apart from the u threads, so the
                       // two directions do not share dye and fibre.
                       const int thread = uOnTop ? iu : iv + 100000;
                       const float along = uOnTop ? v : u;
                       const float profile = std::sin (pi * across);
                       // along is scaled up, so the fibre flickers down the length of a thread and
                       // is constant across its width.
                       const float fibre = valueNoise (along * 6.0f, (float) thread * 3.1f, seed) * 0.25f;
                       // One thread in three is the second colour, and each thread's dye varies a little.
                       const bool second = (((thread % 3) + 3) % 3) == 0;
                       // The added 3 above keeps the remainder right for negative threads: -1
                       // gives 2, and -3 gives 0.
                       const float dye = 0.85f + 0.3f * hash01 (thread, 7, seed + 5U);
                       tint[(size_t) y * (size_t) w + (size_t) x] =
                           scaled (second ? threadB : threadA, dye * (0.7f + 0.3f * profile));
                       return profile * 0.7f + fibre;
                   });
    Finish finish;
    finish.relief = pitch * 0.22f;
    finish.ambient = 0.55f;
    finish.diffuse = 0.55f;
    finish.specular = 0.05f;
    finish.shininess = 6.0f;
    return shade (height, finish, [&] (int x, int y) { return tint[(size_t) y * (size_t) w + (size_t) x]; });
}

juce::Image woodSlats (int w, int h, juce::Colour wood, int slatWidth, int gap, std::uint32_t seed)
{
    // One slat and the gap to its right. With slatWidth 40 and gap 8, x = 45 falls in the gap and
    // x = 50 is column 2 of slat 1.
    const int period = slatWidth + gap;
    const auto slatOf = [&] (int x) { return x / period; };
    const auto height = makePlane (w, h,
                                   [&] (int x, int)
                                   {
                                       const int local = x % period;
                                       if (local >= slatWidth)
                                           return 0.0f;
                                       // Distance from the pixel's centre to the nearer side of
                                       // the slat; the first and last columns both get 0.5, so the
                                       // two rounded edges match.
                                       const float edge =
                                           std::min ((float) local + 0.5f, (float) (slatWidth - local) - 0.5f);
                                       return 3.0f * smoothstep (0.0f, 4.0f, edge);
                                   });
    Finish finish;
    finish.relief = 1.0f;
    finish.ambient = 0.62f;
    finish.diffuse = 0.4f;
    finish.specular = 0.05f;
    finish.shininess = 14.0f;
    const auto felt = juce::Colour (0xff0b0b0c);
    return shade (height, finish,
                  [&] (int x, int y)
                  {
                      // The same split as in the height callback, so the felt colour falls exactly
                      // on the columns with height 0.
                      const int local = x % period;
                      if (local >= slatWidth)
                          return scaled (felt, 0.8f + 0.4f * hash01 (x, y, seed + 1U));
                      const int slat = slatOf (x);
                      // Each slat reads the noise from its own starting height, so the figure does
                      // not run on across neighbouring slats.
                      const float fx = (float) local, fy = (float) y + 977.0f * hash01 (slat, 0, seed);
                      // Long grain lines wobbling down the slat, with darker figure bands.
                      const float wobble = fbm (fx / 40.0f, fy / 260.0f, 3, seed + (std::uint32_t) slat) * 10.0f;
                      // The sine repeats about every 3.3 pixels, and wobble bends those lines
                      // slowly because it changes far faster across than down.
                      const float lines = 0.5f + 0.5f * std::sin ((fx + wobble) * 1.9f);
                      const float figure = fbm (fx / 12.0f, fy / 90.0f, 3, seed + 50U + (std::uint32_t) slat);
                      const float slatTone = 0.86f + 0.24f * hash01 (slat, 1, seed + 2U);
                      return scaled (wood, slatTone * (0.78f + 0.16f * lines + 0.25f * (figure - 0.5f)));
                  });
}

juce::Image floorBoards (int w, int h, juce::Colour wood, float vanishingX, float vanishingY, std::uint32_t seed)
{
    // A pinhole view of the floor plane: x across and z into the room, in board widths.
    constexpr float boardsAcross = 13.0f, focal = 1000.0f, boardLength = 7.5f;
    return paint (w, h,
                  [&] (int x, int y)
                  {
                      // Rows below the vanishing point have a positive dy, which the mapping needs
                      // because dy divides. At dy = 650 a board is 650 / 13 = 50 pixels wide and
                      // depth is 20.
                      const float dy = (float) y + 0.5f - vanishingY;
                      const float across = ((float) x + 0.5f - vanishingX) / dy * boardsAcross;
                      const float depth = focal / dy * boardsAcross;
                      const int board = (int) std::floor (across);
                      const float fa = across - (float) board;
                      // Measured in pixels on screen, not in board widths, so the dark seam stays
                      // about as thin far away as close up.
                      const float seam = smoothstep (0.5f, 1.7f, std::min (fa, 1.0f - fa) * dy / boardsAcross);
                      // A random start per board staggers the end joints of neighbours.
                      const float along = depth / boardLength + hash01 (board, 3, seed);
                      const int piece = (int) std::floor (along);
                      const float fl = along - (float) piece;
                      // The slope of depth against dy turned over, giving the rows one piece
                      // covers here. At dy = 650 that is 32.5 rows per board width, or about 244
                      // per piece.
                      const float pixelsPerLength = dy * dy / (focal * boardsAcross) * boardLength;
                      const float joint = smoothstep (0.5f, 1.6f, std::min (fl, 1.0f - fl) * pixelsPerLength);
                      // Changes the noise seed from piece to piece; negative boards simply wrap
                      // round in the unsigned type.
                      const auto id = (std::uint32_t) (board * 131 + piece * 7);
                      const float wobble = fbm (fa * 2.0f, along * 3.0f, 2, seed + id) * 3.0f;
                      const float lines = 0.5f + 0.5f * std::sin ((fa * 9.0f + wobble) * pi);
                      const float figure = fbm (fa * 3.0f, along * 18.0f, 3, seed + 77U + id);
                      const float tone = 0.72f + 0.4f * hash01 (board, piece, seed + 4U);
                      const float grain = 0.72f + 0.12f * lines + 0.4f * (figure - 0.5f);
                      // Farther boards catch the light at a glancing angle.
                      const float sheen = 0.22f * std::pow (1.0f - (float) y / (float) h, 3.0f);
                      // A seam or joint keeps 0.3 of the wood's brightness. The sheen is added
                      // afterwards, so it lifts grooves and wood alike, from 0.22 in the top row
                      // to 0.0275 halfway down.
                      return scaled (wood, tone * grain * (0.3f + 0.7f * seam * joint) + sheen);
                  });
}

juce::Image paintedMetal (int w, int h, juce::Colour colour, std::uint32_t seed)
{
    return paint (w, h,
                  [&] (int x, int y)
                  {
                      const float v = (float) y / (float) std::max (1, h - 1);
                      const float speck = (hash01 (x, y, seed) - 0.5f) * 0.06f;
                      const float cloud = (fbm ((float) x / 50.0f, (float) y / 50.0f, 3, seed + 1U) - 0.5f) * 0.08f;
                      // The base falls from 1.06 at the top to 0.92 at the bottom, with speck and
                      // cloud as small shifts around it.
                      return scaled (colour, 1.06f - 0.14f * v + speck + cloud);
                  });
}

// x and y are the centre of the head and d its diameter; the other sizes are fractions of d.
void screw (juce::Graphics& g, float x, float y, float d, float angle)
{
    const float r = d * 0.5f;
    juce::Path head;
    head.addEllipse (x - r, y - r, d, d);
    softShadow (g, head, d * 0.12f, shadowOffset (d * 0.08f), 0.6f);
    juce::ColourGradient body (juce::Colour (0xffe8e8ea), x - r * 0.6f, y - r * 0.7f, juce::Colour (0xff4a4b4f),
                               x + r * 0.7f, y + r, true);
    body.addColour (0.55, juce::Colour (0xff9b9ca1));
    g.setGradientFill (body);
    g.fillPath (head);
    g.setColour (juce::Colour (0x90000000));
    g.strokePath (head, juce::PathStrokeType (std::max (0.8f, d * 0.05f)));
    // Cross slot: dark, with its lower edges catching light.
    juce::Path slot;
    const float len = d * 0.62f, wid = d * 0.13f;
    // Built around the origin so that the rotation turns the cross about its own centre.
    slot.addRoundedRectangle (-len * 0.5f, -wid * 0.5f, len, wid, wid * 0.4f);
    slot.addRoundedRectangle (-wid * 0.5f, -len * 0.5f, wid, len, wid * 0.4f);
    const auto place = juce::AffineTransform::rotation (angle).translated (x, y);
    g.setColour (juce::Colour (0xffd8d8dc).withAlpha (0.7f));
    // The light copy is moved down after the rotation, so its glint stays below the slot at any
    // angle. The dark slot then covers all but that sliver: with d = 20 it is 0.8 high.
    g.fillPath (slot, place.translated (0.0f, d * 0.04f));
    g.setColour (juce::Colour (0xff202124));
    g.fillPath (slot, place);
}

void jewelLamp (juce::Graphics& g, juce::Point<float> c, float radius, juce::Colour glass, bool lit)
{
    // The metal ring reaches past the glass, so the lamp takes up 1.32 times radius, and four
    // times radius when its glow is on.
    const float bezel = radius * 1.32f;
    juce::Path ring;
    ring.addEllipse (c.x - bezel, c.y - bezel, bezel * 2.0f, bezel * 2.0f);
    softShadow (g, ring, radius * 0.35f, shadowOffset (radius * 0.3f), 0.65f);
    if (lit)
    {
        // Drawn before the chrome so the halo falls on the panel and not over the bezel. It fades
        // to the same colour at zero alpha, which avoids a grey fringe.
        juce::ColourGradient glow (glass.withAlpha (0.45f), c.x, c.y, glass.withAlpha (0.0f), c.x + radius * 4.0f, c.y,
                                   true);
        g.setGradientFill (glow);
        g.fillEllipse (c.x - radius * 4.0f, c.y - radius * 4.0f, radius * 8.0f, radius * 8.0f);
    }
    juce::ColourGradient chrome (juce::Colour (0xfff4f4f6), c.x - bezel, c.y - bezel, juce::Colour (0xff3a3b3f),
                                 c.x + bezel, c.y + bezel, false);
    chrome.addColour (0.45, juce::Colour (0xffa9abb2));
    chrome.addColour (0.6, juce::Colour (0xff5d5f66));
    g.setGradientFill (chrome);
    g.fillPath (ring);
    // Faceted glass dome.
    const auto deep = glass.darker (lit ? 0.6f : 1.6f);
    // A radial gradient centred up and to the left makes the dome look round; an unlit lamp uses
    // darker shades of the same glass.
    juce::ColourGradient dome (lit ? glass.brighter (0.6f) : glass.darker (0.6f), c.x - radius * 0.3f,
                               c.y - radius * 0.35f, deep, c.x + radius, c.y + radius, true);
    g.setGradientFill (dome);
    g.fillEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f);
    for (int i = 0; i < 8; ++i)
    {
        // Eight spokes 45 degrees apart, drawn over the dome and under the highlight.
        const float a = (float) i * pi / 4.0f;
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.drawLine (c.x, c.y, c.x + std::cos (a) * radius, c.y + std::sin (a) * radius,
                    std::max (0.8f, radius * 0.05f));
    }
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillEllipse (c.x - radius * 0.55f, c.y - radius * 0.6f, radius * 0.42f, radius * 0.3f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f, std::max (1.0f, radius * 0.06f));
}

void piping (juce::Graphics& g, const juce::Path& line, juce::Colour colour, float width)
{
    // Four strokes of shrinking width stack into a round cord: at width 10 they are 11.2, 10, 6.8
    // and 2 wide. The offsets are fixed and do not grow with width.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (line, juce::PathStrokeType (width * 1.12f), juce::AffineTransform::translation (1.0f, 2.5f));
    g.setColour (colour.darker (0.7f));
    g.strokePath (line, juce::PathStrokeType (width));
    g.setColour (colour);
    // Shifting the main colour up and left leaves more of the dark stroke showing at the lower
    // right.
    g.strokePath (line, juce::PathStrokeType (width * 0.68f), juce::AffineTransform::translation (-0.4f, -0.6f));
    g.setColour (colour.brighter (0.55f));
    g.strokePath (line, juce::PathStrokeType (width * 0.2f), juce::AffineTransform::translation (-1.0f, -1.6f));
}

void hexNut (juce::Graphics& g, juce::Point<float> c, float radius)
{
    juce::Path nut;
    // radius reaches to the corners. The turn of 30 degrees puts flats at the top and bottom and
    // corners at the left and right.
    nut.addPolygon (c, 6, radius, pi / 6.0f);
    softShadow (g, nut, radius * 0.24f, shadowOffset (4.0f), 0.7f);
    juce::ColourGradient metal (juce::Colour (0xfff3f3f5), c.x - radius * 0.78f, c.y - radius * 0.9f,
                                juce::Colour (0xff3e3f43), c.x + radius * 0.8f, c.y + radius * 0.9f, false);
    metal.addColour (0.5, juce::Colour (0xffa0a2a7));
    g.setGradientFill (metal);
    g.fillPath (nut);
    bevel (g, nut, radius * 0.06f, 0.6f, 0.6f);
}

void chromeLettering (juce::Graphics& g, const juce::Path& word, float lift)
{
    softShadow (g, word, lift * 1.2f, shadowOffset (lift), 0.85f);
    // The gradient spans the bounds of the whole word, so the letters share one horizon; word must
    // already be in its final position.
    const auto r = word.getBounds();
    juce::ColourGradient face (juce::Colour (0xfff7f7f9), 0.0f, r.getY(), juce::Colour (0xff5b5d63), 0.0f,
                               r.getBottom(), false);
    // Two stops close together, at 0.47 and 0.53, make the sharp light-to-dark break that reads as
    // chrome.
    face.addColour (0.47, juce::Colour (0xffd0d3d8));
    face.addColour (0.53, juce::Colour (0xff8a8d94));
    g.setGradientFill (face);
    g.fillPath (word);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.strokePath (word, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (-1.0f, -1.0f));
}

void chromeWord (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Point<float> centre,
                 float lift)
{
    auto word = textPath (text, font, 0.0f, 0.0f);
    const auto b = word.getBounds();
    // Centres the outline's bounds and not the baseline, so a word with descenders sits higher
    // than one without at the same centre.
    word.applyTransform (juce::AffineTransform::translation (centre.x - b.getCentreX(), centre.y - b.getCentreY()));
    chromeLettering (g, word, lift);
}

void tuningFork (juce::Graphics& g, juce::Rectangle<float> b, float stroke)
{
    // These map fractions of b to positions, so the fork stretches with its box, while stroke
    // stays in absolute units. The colour is whatever the caller has set on g.
    const auto x = [&b] (float f) { return b.getX() + f * b.getWidth(); };
    const auto y = [&b] (float f) { return b.getY() + f * b.getHeight(); };
    juce::Path fork;
    fork.startNewSubPath (x (0.38f), y (0.1f));
    fork.lineTo (x (0.38f), y (0.46f));
    fork.quadraticTo (x (0.38f), y (0.6f), x (0.5f), y (0.6f));
    fork.quadraticTo (x (0.62f), y (0.6f), x (0.62f), y (0.46f));
    fork.lineTo (x (0.62f), y (0.1f));
    g.strokePath (fork, juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The handle starts at 0.58, just above the bottom of the curve at 0.6, so the two overlap
    // without a gap.
    g.fillRoundedRectangle (x (0.5f) - stroke * 0.5f, y (0.58f), stroke, y (0.9f) - y (0.58f), stroke * 0.5f);
}

void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, const juce::Image& texture, float lift)
{
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    softShadow (g, shape, lift * 2.2f, shadowOffset (lift), 0.7f);
    {
        // The clip must end with this block; left in place, it would cut off the outer half of the
        // edge line drawn last.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        place (g, texture, r);
    }
    juce::Path edge;
    // Inset by 0.75, half the 1.5 passed to bevel.
    edge.addRoundedRectangle (r.reduced (0.75f), corner);
    bevel (g, edge, 1.5f, 0.55f, 0.55f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}
} // namespace art::materials
