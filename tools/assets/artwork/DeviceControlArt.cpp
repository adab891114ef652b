/*
 * Paints sprite sheets for knobs, a footswitch, a lamp, a toggle, a slide switch and a push
 * button, plus separate sheets for the shadows they cast. Control art is drawn in frame-local
 * coordinates through sheet and eachFrame, while shadows are drawn in the coordinates of the
 * control's bounds through shadowFrames. A control's art function and its shadow function
 * therefore repeat or share the same proportions, and a change to one has to be made in the other.
 * Knobs are built as an ordered list of steps that knobStrip replays for each frame, so that
 * ridges and pointers turn while the lighting stays put. The shading helpers take the light's
 * direction from lightAngle through facing, which keeps ridges, rims and nuts consistent with one
 * another.
 */
#include "DeviceControlArt.h"

#include "Materials.h"

#include <cmath>
#include <future>

namespace art::devices
{
namespace
{
// The light's direction in the picture plane, toward the upper left.
const float lightAngle = std::atan2 (-0.60f, -0.42f);

// Multiplies the colour channels by k and leaves alpha alone. k may exceed 1 because the result is
// clamped: a channel of 0.5 with k = 1.2 gives 153, while a channel of 0.9 with k = 1.2 would give
// 275 and stops at 255.
juce::Colour shadeOf (juce::Colour c, float k) noexcept
{
    const auto ch = [k] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * k * 255.0f)); };
    // The three-channel constructor yields an opaque colour, so the source alpha has to be put
    // back afterwards.
    return juce::Colour (ch (c.getFloatRed()), ch (c.getFloatGreen()), ch (c.getFloatBlue()))
        .withAlpha (c.getFloatAlpha());
}

// How much a surface facing along `angle` (in the picture plane) faces the light, -1..1.
float facing (float angle) noexcept
{
    // Angles here start at the +x axis and y points down, which puts lightAngle at about -125
    // degrees. A surface facing -125 degrees gives 1, one facing 55 degrees gives -1, and those at
    // right angles to the light give 0.
    return std::cos (angle - lightAngle);
}

// Allocates the grid that eachFrame fills, so both must be given the same w, h, frames and
// columns. columns must be at least 1 because it is a divisor.
juce::Image sheet (int w, int h, int frames, int columns)
{
    // Rounds up so that a partly filled last row still gets space: 10 frames in 4 columns give 13
    // / 4 = 3 rows.
    const int rows = (frames + columns - 1) / columns;
    return newImage (w * columns, h * rows);
}

// Calls `draw` once per frame with the origin at that frame's corner and the frame clipped.
void eachFrame (juce::Image& image, int w, int h, int frames, int columns,
                const std::function<void (juce::Graphics&, int)>& draw)
{
    juce::Graphics g (image);
    for (int i = 0; i < frames; ++i)
    {
        // Restores origin and clip at the end of each pass. Without it the offsets of successive
        // frames would add up and the clip regions would intersect down to nothing.
        juce::Graphics::ScopedSaveState save (g);
        // Frames run left to right and then down: with 4 columns, frame 5 lands in column 1 of row
        // 1. The origin moves before the clip is set, so the clip rectangle below can be given in
        // frame coordinates.
        g.setOrigin ((i % columns) * w, (i / columns) * h);
        g.reduceClipRegion (0, 0, w, h);
        draw (g, i);
    }
}

// Metal turned on a lathe: fine rings whose sheen lies across the line toward the light.
juce::Image spunMetal (int diameter, juce::Colour colour, float contrast, std::uint32_t seed)
{
    // The disc is computed pixel by pixel at a whole-number diameter. Callers round their diameter
    // up and let place fit the image into the exact fractional rectangle.
    auto image = newImage (diameter, diameter);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const float r = (float) diameter * 0.5f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x)
        {
            // Distances are taken from pixel centres, hence the half pixel. For a diameter of 4,
            // columns 0 to 3 give dx of -1.5, -0.5, 0.5 and 1.5, which is symmetric about the
            // middle.
            const float dx = (float) x + 0.5f - r, dy = (float) y + 0.5f - r;
            const float d = std::sqrt (dx * dx + dy * dy);
            // Softens the edge over one pixel: coverage is 1 up to r - 0.5, 0.5 at exactly r, and
            // 0 from r + 0.5 outward, where the pixel is skipped.
            const float coverage = juce::jlimit (0.0f, 1.0f, r - d + 0.5f);
            if (coverage <= 0.0f)
                continue;
            const float a = std::atan2 (dy, dx);
            // The sine is largest at right angles to the light, so two opposite bright wedges
            // appear. The fifth power narrows them: 45 degrees off the peak, 0.71 has already
            // dropped to about 0.18.
            const float sheen = std::pow (std::abs (std::sin (a - lightAngle)), 5.0f);
            // The noise varies with the distance d alone, its second coordinate being fixed, so
            // equal radii get equal values and the grain forms concentric rings. Fine and coarse
            // rings are mixed 60 to 40, with a different seed for each.
            const float rings =
                valueNoise (d * 1.7f, 0.5f, seed) * 0.6f + valueNoise (d * 0.3f, 5.5f, seed + 1U) * 0.4f;
            // Brightness is a base of 0.58 plus sheen and grain scaled by contrast, then a slight
            // fall-off and a light-side tilt that both grow toward the rim. At the rim with
            // contrast 1 and rings at 0.5, the middle of a sheen wedge gets 0.58 + 0.5 - 0.08 =
            // 1.0, the edge nearest the light 0.62 and the far edge 0.38.
            const float k =
                0.58f + contrast * (0.5f * sheen + 0.16f * (rings - 0.5f)) - 0.08f * d / r + 0.12f * facing (a) * d / r;
            // Coverage replaces the alpha that shadeOf carried over, so the transparency of the
            // given colour has no effect here.
            data.setPixelColour (x, y, shadeOf (colour, k).withAlpha (coverage));
        }
    return image;
}

juce::Path disc (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return p;
}

// A disc lit as a gently domed surface: bright toward the light, dark away from it.
void domedDisc (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour colour, float brighter, float darker)
{
    // A radial gradient whose centre sits up and left of the disc's own. Its radius is about 2.06
    // r, while the farthest point of the disc is about 1.71 r from the highlight, so the shading
    // stops near 83 percent of the ramp and the full darker colour is not reached.
    juce::ColourGradient grad (colour.brighter (brighter), c.x - r * 0.45f, c.y - r * 0.55f, colour.darker (darker),
                               c.x + r * 0.9f, c.y + r * 1.0f, true);
    // The plain colour sits at 45 percent of the ramp, roughly 0.92 r from the highlight, which
    // keeps the middle of the disc close to the requested colour.
    grad.addColour (0.45, colour);
    g.setGradientFill (grad);
    g.fillPath (disc (c, r));
}

// A ring of a disc's edge lit on the light's side and dark on the far side.
void litRim (juce::Graphics& g, juce::Point<float> c, float r, float width, float lightAlpha, float darkAlpha)
{
    // The rim is approximated by 48 arcs of 7.5 degrees, each with one flat tone. The stroke is
    // centred on r, so half its width falls outside; callers that must stay within an edge pass a
    // slightly smaller radius.
    for (int i = 0; i < 48; ++i)
    {
        const float a0 = 2.0f * pi * (float) i / 48.0f, a1 = 2.0f * pi * (float) (i + 1) / 48.0f;
        const float f = facing ((a0 + a1) * 0.5f);
        juce::Path arc;
        // addCentredArc measures clockwise from twelve o'clock whereas facing measures from the +x
        // axis, so a quarter turn is added. The extra 0.01 radians makes neighbouring arcs
        // overlap, which hides hairline gaps between them.
        arc.addCentredArc (c.x, c.y, r, r, 0.0f, a0 + pi * 0.5f, a1 + pi * 0.5f + 0.01f, true);
        // The lit side uses the square of f and the dark side f itself, so the highlight gathers
        // around the light's direction while the shade spreads wider. At 60 degrees off the light
        // f is 0.5, leaving a quarter of lightAlpha; at the mirrored point on the far side half of
        // darkAlpha remains. A lightAlpha of 0 draws just the dark half.
        g.setColour (f > 0.0f ? juce::Colours::white.withAlpha (lightAlpha * f * f)
                              : juce::Colours::black.withAlpha (darkAlpha * -f));
        g.strokePath (arc, juce::PathStrokeType (width));
    }
}

// Knurling: ridges round a ring between r0 and r1, each facet as bright as it faces the light.
// The ring's own colour is still; only the ridges turn.
void knurlRing (juce::Graphics& g, juce::Point<float> c, float r1, juce::Colour colour)
{
    // Fills the whole disc out to r1, not an annulus. The knob builders lay a face, insert or nose
    // over the middle in a later step.
    g.setColour (colour);
    g.fillEllipse (c.x - r1, c.y - r1, 2.0f * r1, 2.0f * r1);
}

// Draws the turning part of the knurl. turn is in radians and shifts the ridges by the same amount
// and in the same direction as the pointer, although ridge angles start at the +x axis and pointer
// angles at the top.
void knurlRidges (juce::Graphics& g, juce::Point<float> c, float r0, float r1, int ridges, float turn)
{
    for (int i = 0; i < ridges; ++i)
    {
        const float a = turn + 2.0f * pi * (float) i / (float) ridges;
        // A quarter of the ridge spacing, so a ridge's base fills half of it and the rest is left
        // for the groove. With 28 ridges the spacing is about 12.9 degrees and half is about 3.2.
        const float half = pi / (float) ridges * 0.5f;
        juce::Path ridge;
        ridge.startNewSubPath (c.x + std::cos (a - half) * r0, c.y + std::sin (a - half) * r0);
        // The outer end spans 70 percent of the base's angle, which tapers the ridge outward.
        ridge.lineTo (c.x + std::cos (a - half * 0.7f) * r1, c.y + std::sin (a - half * 0.7f) * r1);
        ridge.lineTo (c.x + std::cos (a + half * 0.7f) * r1, c.y + std::sin (a + half * 0.7f) * r1);
        ridge.lineTo (c.x + std::cos (a + half) * r0, c.y + std::sin (a + half) * r0);
        ridge.closeSubPath();
        // Shading follows the ridge's angle after turning, so a ridge brightens and darkens as it
        // passes the light instead of carrying a painted highlight round. The constant alpha of
        // 0.06 or 0.08 keeps ridges visible where f is close to 0.
        const float f = facing (a);
        g.setColour (f > 0.0f ? juce::Colours::white.withAlpha (0.06f + 0.3f * f * f)
                              : juce::Colours::black.withAlpha (0.08f + 0.4f * -f));
        g.fillPath (ridge);
        // The groove beside each ridge.
        const float b = a + pi / (float) ridges;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // Runs midway between this ridge and the next, half a spacing on. The width grows with the
        // knob once r1 passes 50 pixels and stays at 0.6 below that, so the groove does not vanish
        // on small knobs.
        g.drawLine (c.x + std::cos (b) * r0, c.y + std::sin (b) * r0, c.x + std::cos (b) * r1, c.y + std::sin (b) * r1,
                    std::max (0.6f, r1 * 0.012f));
    }
}

// Builds a radial segment between two distances from c. Angle 0 points straight up and positive
// angles go clockwise, so a quarter turn points right; this differs from facing, where 0 points
// right.
juce::Path line (juce::Point<float> c, float angle, float from, float to)
{
    const float px = std::sin (angle), py = -std::cos (angle);
    juce::Path p;
    p.startNewSubPath (c.x + px * from, c.y + py * from);
    p.lineTo (c.x + px * to, c.y + py * to);
    return p;
}

// A line painted on a knob, with the darker edge it reads against.
void paintedLine (juce::Graphics& g, const juce::Path& l, float width, juce::Colour colour, float edgeAlpha)
{
    // The edge is the same path stroked 1.4 pixels wider and drawn first, which leaves 0.7 pixels
    // showing on either side of the coloured line.
    g.setColour (juce::Colours::black.withAlpha (edgeAlpha));
    g.strokePath (l, juce::PathStrokeType (width + 1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colour);
    g.strokePath (l, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::PathStrokeType roundStroke (float w)
{
    return juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// A soft highlight up and left of the centre. It takes no angle, and the knob builders that use it
// put it in a still step above the pointer, so it stays in place while the knob turns.
void specular (juce::Graphics& g, juce::Point<float> c, float r, float alpha)
{
    const float hx = c.x - r * 0.38f, hy = c.y - r * 0.42f;
    // The gradient's radius of 0.45 r equals the radius of the ellipse filled below, so the spot
    // reaches zero alpha right at its border and shows no outline.
    juce::ColourGradient spot (juce::Colours::white.withAlpha (alpha), hx, hy, juce::Colours::white.withAlpha (0.0f),
                               hx + r * 0.45f, hy, true);
    g.setGradientFill (spot);
    g.fillEllipse (hx - r * 0.45f, hy - r * 0.45f, r * 0.9f, r * 0.9f);
}

// A knob frame is drawn in steps: still layers are drawn once and placed in every frame, the
// turning ones (ridges, pointer) are drawn at each frame's angle.
using Step = std::function<void (juce::Graphics&, float angle)>;

// Runs draw once, here and now, and returns a step that merely places the finished image and
// ignores the angle. Because draw has finished before this returns, callers may hand in lambdas
// that capture their locals by reference.
Step still (int size, const std::function<void (juce::Graphics&)>& draw)
{
    auto image = newImage (size, size);
    {
        // The inner scope ends the Graphics object before the image is used, so drawing is
        // complete by then.
        juce::Graphics g (image);
        draw (g);
    }
    // The image is captured by value. juce::Image is a counted handle to shared pixels, so copying
    // the step keeps the layer alive without duplicating it.
    return [image] (juce::Graphics& g, float) { place (g, image, 0, 0); };
}

// The order of the list is the paint order: body and ring, turning ridges, the smooth face, the
// pointer, then the highlight. The turning steps capture by value, including a copy of k, because
// they run after this function has returned.
std::vector<Step> domeKnob (const KnobLook& k, int size, juce::Point<float> c, float R)
{
    const float top = R * 0.8f;
    // The pointer is a tenth of the radius wide but at least 2.2 pixels, so the minimum applies to
    // knobs under 22 pixels in radius.
    const float w = std::max (2.2f, R * 0.1f);
    return {
        still (size,
               [&] (juce::Graphics& g)
               {
                   domedDisc (g, c, R, k.body, 0.35f, 0.9f);
                   knurlRing (g, c, R, k.body.darker (0.2f));
               }),
        [=] (juce::Graphics& g, float angle) { knurlRidges (g, c, R * 0.8f, R, k.ridges, angle); },
        still (size,
               [&] (juce::Graphics& g)
               {
                   g.setColour (juce::Colours::black.withAlpha (0.65f));
                   g.drawEllipse (c.x - R + 0.5f, c.y - R + 0.5f, 2.0f * R - 1.0f, 2.0f * R - 1.0f, 1.0f);
                   juce::ColourGradient face (k.face.brighter (0.45f), c.x - top * 0.4f, c.y - top * 0.45f,
                                              k.face.darker (0.6f), c.x + top * 0.9f, c.y + top, true);
                   face.addColour (0.5, k.face);
                   g.setGradientFill (face);
                   // The face has the same radius as the inner ends of the ridges, 0.8 R, so it
                   // covers the middle of the ring and meets the knurl without a gap.
                   g.fillPath (disc (c, top));
                   litRim (g, c, top - 0.6f, 1.3f, 0.45f, 0.55f);
               }),
        [=] (juce::Graphics& g, float angle)
        { paintedLine (g, line (c, angle, R * 0.2f, top * 0.93f), w, k.pointer, 0.35f); },
        still (size, [&] (juce::Graphics& g) { specular (g, c, top, 0.32f); }),
    };
}

// Stacks three tiers: a wide skirt out to R, a knurled cap at 0.62 R and a metal insert at about
// 0.48 R. Two marks share the angle, one on the skirt from 0.66 R to 0.95 R, clear of the cap, and
// one on the insert, so they stay in line as the knob turns.
std::vector<Step> skirtedKnob (const KnobLook& k, int size, juce::Point<float> c, float R, std::uint32_t seed)
{
    const float w = std::max (2.0f, R * 0.075f);
    const float cap = R * 0.62f, insert = cap * 0.78f;
    // Made once for the strip and placed in a still step, so the sheen keeps its direction. For R
    // = 100 the insert radius is 48.36, giving an image 97 pixels across that is fitted into a
    // 96.72 pixel square.
    const auto metal = spunMetal ((int) std::ceil (insert * 2.0f), k.face, 1.0f, seed);
    return {
        still (size,
               [&] (juce::Graphics& g)
               {
                   domedDisc (g, c, R, k.body, 0.3f, 0.8f);
                   // The skirt slopes up to the cap: a broad lit band on the light's side.
                   juce::ColourGradient slope (juce::Colours::white.withAlpha (0.16f), c.x - R, c.y - R,
                                               juce::Colours::black.withAlpha (0.3f), c.x + R, c.y + R, false);
                   g.setGradientFill (slope);
                   g.fillPath (disc (c, R));
                   litRim (g, c, R - 0.7f, 1.2f, 0.4f, 0.6f);
               }),
        [=] (juce::Graphics& g, float angle)
        { paintedLine (g, line (c, angle, R * 0.66f, R * 0.95f), w, k.pointer, 0.45f); },
        still (size,
               [&] (juce::Graphics& g)
               {
                   // The cap's shadow goes down after the skirt and its painted line, so it falls
                   // over both; the cap's own disc then covers the middle of it.
                   softShadow (g, disc (c, cap), cap * 0.12f, shadowOffset (cap * 0.07f), 0.7f);
                   knurlRing (g, c, cap, k.body.darker (0.1f));
               }),
        [=] (juce::Graphics& g, float angle) { knurlRidges (g, c, cap * 0.8f, cap, k.ridges / 2 + 6, angle); },
        still (size,
               [&] (juce::Graphics& g)
               {
                   place (g, metal, { c.x - insert, c.y - insert, 2.0f * insert, 2.0f * insert });
                   litRim (g, c, insert, 1.2f, 0.7f, 0.5f);
               }),
        [=] (juce::Graphics& g, float angle)
        {
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.strokePath (line (c, angle, insert * 0.35f, insert * 0.85f), roundStroke (std::max (1.6f, w * 0.6f)));
        },
    };
}

// A knurled edge from 0.84 R to R around a flat spun face. The face belongs to a still step after
// the ridges and before the engraved line, since a later place would paint over the line.
std::vector<Step> machinedKnob (const KnobLook& k, int size, juce::Point<float> c, float R, std::uint32_t seed)
{
    const float face = R * 0.84f;
    const float w = std::max (1.8f, R * 0.07f);
    const auto metal = spunMetal ((int) std::ceil (face * 2.0f), k.face, 0.8f, seed);
    return {
        still (size, [&] (juce::Graphics& g) { knurlRing (g, c, R, k.body); }),
        [=] (juce::Graphics& g, float angle) { knurlRidges (g, c, face, R, k.ridges, angle); },
        still (size,
               [&] (juce::Graphics& g)
               {
                   g.setColour (juce::Colours::black.withAlpha (0.6f));
                   g.drawEllipse (c.x - R + 0.5f, c.y - R + 0.5f, 2.0f * R - 1.0f, 2.0f * R - 1.0f, 1.0f);
                   place (g, metal, { c.x - face, c.y - face, 2.0f * face, 2.0f * face });
                   // Chamfer between the knurl and the face.
                   litRim (g, c, face - 0.8f, 1.8f, 0.85f, 0.55f);
               }),
        [=] (juce::Graphics& g, float angle)
        {
            // Engraved line: a dark groove whose lower wall catches the light.
            g.setColour (juce::Colours::white.withAlpha (0.55f));
            // The light copy is moved by half a pixel right and one down, then the pointer colour
            // is stroked over the unshifted path, leaving a thin light sliver on the lower right.
            // The shift is applied in frame space, so the sliver stays on that side at any angle.
            g.strokePath (line (c, angle, R * 0.18f, face * 0.9f), roundStroke (w),
                          juce::AffineTransform::translation (0.5f, 1.0f));
            g.setColour (k.pointer);
            g.strokePath (line (c, angle, R * 0.18f, face * 0.9f), roundStroke (w));
        },
    };
}

// The pointer of a chicken-head knob, pointing up from the origin.
juce::Path chickenNose (float R)
{
    // The left half mirrors the right, with the tip at -R and the rounded tail at 0.62 R, so the
    // shape is 1.62 R long and turns about a point nearer its tail. Being built round the origin,
    // it can be rotated first and moved to the knob's centre afterwards.
    juce::Path body;
    body.startNewSubPath (0.0f, -R);
    body.cubicTo (R * 0.16f, -R * 0.92f, R * 0.46f, -R * 0.1f, R * 0.44f, R * 0.2f);
    body.cubicTo (R * 0.42f, R * 0.55f, R * 0.2f, R * 0.62f, 0.0f, R * 0.62f);
    body.cubicTo (-R * 0.2f, R * 0.62f, -R * 0.42f, R * 0.55f, -R * 0.44f, R * 0.2f);
    body.cubicTo (-R * 0.46f, -R * 0.1f, -R * 0.16f, -R * 0.92f, 0.0f, -R);
    body.closeSubPath();
    return body;
}

// A knurled hub of 0.6 R lies under a long nose that is redrawn in each frame. The hub has a fixed
// count of 28 ridges, whatever k.ridges says.
std::vector<Step> chickenKnob (const KnobLook& k, int size, juce::Point<float> c, float R)
{
    const float hub = R * 0.6f;
    // The nose's shadow, blurred once upright and turned with it; the light does not turn.
    const auto upright = chickenNose (R);
    auto shadow = newImage (size, size);
    {
        juce::Graphics g (shadow);
        // The offset argument carries the origin-based outline to the knob's centre, so the image
        // holds the shadow directly beneath the upright nose, without the displacement the light
        // causes.
        softShadow (g, upright, R * 0.1f, c, 0.75f);
    }
    // Kept apart from the shadow image on purpose. Drawn into it, the displacement would rotate
    // with the nose and the shadow would swing round the knob.
    const auto lift = shadowOffset (R * 0.09f);
    return {
        still (size,
               [&] (juce::Graphics& g)
               {
                   domedDisc (g, c, hub, k.body.darker (0.25f), 0.3f, 0.9f);
                   knurlRing (g, c, hub, k.body.darker (0.35f));
               }),
        [=] (juce::Graphics& g, float angle) { knurlRidges (g, c, hub * 0.86f, hub, 28, angle); },
        [=] (juce::Graphics& g, float angle)
        {
            // Images are drawn with the opacity of the current fill, and the ridge step before
            // this one ends on black at 0.35. Without the reset the shadow would come out at about
            // a third of its strength.
            g.setOpacity (1.0f);
            // Rotates about the knob's centre first and applies lift second, so the shadow follows
            // the nose's shape but falls in the same direction in each frame.
            g.drawImageTransformed (shadow, juce::AffineTransform::rotation (angle, c.x, c.y).translated (lift));
            auto body = upright;
            // Rotation about the origin has to come before the move to c; the other way round, the
            // nose would orbit the frame's corner.
            body.applyTransform (juce::AffineTransform::rotation (angle).translated (c));
            // The gradient's end points depend on c and R but not on the angle, so the nose turns
            // beneath fixed light.
            juce::ColourGradient fill (k.body.brighter (0.5f), c.x - R * 0.5f, c.y - R * 0.6f, k.body.darker (0.7f),
                                       c.x + R * 0.6f, c.y + R * 0.7f, false);
            fill.addColour (0.45, k.body);
            g.setGradientFill (fill);
            g.fillPath (body);
            // A ridge runs along the nose: lit on the side toward the light.
            const float side = std::sin (angle - lightAngle) > 0.0f ? 1.0f : -1.0f;
            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.strokePath (line (c, angle, R * 0.1f, R * 0.88f), roundStroke (std::max (3.0f, R * 0.14f)),
                          juce::AffineTransform::translation (std::cos (angle) * side * R * 0.06f,
                                                              std::sin (angle) * side * R * 0.06f));
            // bevel, outline and pointer line follow the fill because they lie on top of it; the
            // pointer covers the front part of the nose, from 0.42 R to 0.9 R.
            bevel (g, body, 1.4f, 0.45f, 0.5f);
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.strokePath (body, juce::PathStrokeType (0.9f));
            g.setColour (k.pointer);
            g.strokePath (line (c, angle, R * 0.42f, R * 0.9f), roundStroke (std::max (2.0f, R * 0.07f)));
        },
        still (size, [&] (juce::Graphics& g) { specular (g, c, hub, 0.25f); }),
    };
}

// The darker one of two stacked shadows under a round body of radius r at c.
void roundShadow (juce::Graphics& g, juce::Point<float> c, float r, float height, float opacity)
{
    // Draws both shadows: a wide, soft one displaced by the full height, then a tight one at a
    // quarter of the height that darkens the contact edge. For r = 50 and height = 8 the blurs are
    // 11 + 4.8 = 15.8 and 2.8; the 1.5 minimum applies to heights below about 4.3.
    softShadow (g, disc (c, r), r * 0.22f + height * 0.6f, shadowOffset (height), 0.7f * opacity);
    softShadow (g, disc (c, r * 0.98f), std::max (1.5f, height * 0.35f), shadowOffset (height * 0.25f),
                0.75f * opacity);
}

juce::Path hexagon (juce::Point<float> c, float r, float turn)
{
    juce::Path p;
    // r reaches to the corners, not the flats, and turn is measured in radians from twelve
    // o'clock, so a turn of 0 puts a corner at the top.
    p.addPolygon (c, 6, r, turn);
    return p;
}

// A chrome hexagon nut with bevelled flats, each lit as it faces the light.
void chromeNut (juce::Graphics& g, juce::Point<float> c, float r, float turn)
{
    // Paints from the outside in: the full hexagon, six shaded flats between r and 0.84 r, the top
    // face over the middle, and the outline last.
    const auto outer = hexagon (c, r, turn);
    juce::ColourGradient body (juce::Colour (0xffeeeff2), c.x - r, c.y - r, juce::Colour (0xff4a4c52), c.x + r, c.y + r,
                               false);
    body.addColour (0.5, juce::Colour (0xffa6a9b0));
    g.setGradientFill (body);
    g.fillPath (outer);
    const float inner = r * 0.84f;
    for (int i = 0; i < 6; ++i)
    {
        // The polygon counts from the top, while cos and sin count from the +x axis, so a quarter
        // turn is taken off to make the flats meet the hexagon's corners. With turn = 0, flat 0
        // runs from -90 to -30 degrees.
        const float a0 = turn + (float) i * pi / 3.0f - pi * 0.5f, a1 = a0 + pi / 3.0f;
        juce::Path facet;
        facet.startNewSubPath (c.x + std::cos (a0) * r, c.y + std::sin (a0) * r);
        facet.lineTo (c.x + std::cos (a1) * r, c.y + std::sin (a1) * r);
        facet.lineTo (c.x + std::cos (a1) * inner, c.y + std::sin (a1) * inner);
        facet.lineTo (c.x + std::cos (a0) * inner, c.y + std::sin (a0) * inner);
        facet.closeSubPath();
        // The middle of the flat stands for the direction it faces. With turn = 0, flat 5 is
        // centred on -120 degrees, 5 degrees from the light, so f is about 0.996 and it gets white
        // at nearly the full 0.55.
        const float f = facing ((a0 + a1) * 0.5f);
        g.setColour (f > 0.0f ? juce::Colours::white.withAlpha (0.55f * f)
                              : juce::Colours::black.withAlpha (0.5f * -f));
        g.fillPath (facet);
    }
    const auto top = hexagon (c, inner, turn);
    juce::ColourGradient flat (juce::Colour (0xffdfe1e5), c.x - inner, c.y - inner, juce::Colour (0xff7b7e85),
                               c.x + inner, c.y + inner, false);
    flat.addColour (0.55, juce::Colour (0xffb9bcc2));
    g.setGradientFill (flat);
    g.fillPath (top);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (outer, juce::PathStrokeType (0.9f));
}

// A threaded bushing: rings of thread catching the light on one flank each.
void threads (juce::Graphics& g, juce::Point<float> c, float r, int turns)
{
    g.setColour (juce::Colour (0xff2a2b2f));
    g.fillPath (disc (c, r));
    for (int i = 0; i < turns; ++i)
    {
        // The rings step evenly from r toward half of it without reaching it: 5 turns give 1.0,
        // 0.9, 0.8, 0.7 and 0.6 of r. With turns at 0 the loop is skipped and just the dark disc
        // remains.
        const float rr = r * (1.0f - (float) i / (float) turns * 0.5f);
        litRim (g, c, rr - 0.8f, 1.1f, 0.55f, 0.4f);
    }
}
} // namespace

float knobRadius (const KnobLook& look, float frameSize) noexcept
{
    // look.radius is a fraction of the frame's side: 0.4 in a frame of 100 pixels gives a radius
    // of 40.
    return look.radius * frameSize;
}

// Builds the steps once and replays them for each frame, so the costly still layers and spun metal
// are not repeated. sweep is half the travel in degrees on either side of straight up; seed
// affects the skirted and machined styles alone.
juce::Image knobStrip (const KnobLook& k, int size, int frames, int columns, std::uint32_t seed, float sweep)
{
    const float R = knobRadius (k, (float) size);
    const juce::Point<float> c ((float) size * 0.5f, (float) size * 0.5f);
    std::vector<Step> steps;
    switch (k.style)
    {
        case KnobLook::Style::dome:
            steps = domeKnob (k, size, c, R);
            break;
        case KnobLook::Style::skirted:
            steps = skirtedKnob (k, size, c, R, seed);
            break;
        case KnobLook::Style::machined:
            steps = machinedKnob (k, size, c, R, seed);
            break;
        case KnobLook::Style::chicken:
            steps = chickenKnob (k, size, c, R);
            break;
    }
    auto image = sheet (size, size, frames, columns);
    eachFrame (image, size, size, frames, columns,
               [&] (juce::Graphics& g, int i)
               {
                   // Dividing by frames - 1 puts the first frame at -sweep and the last at +sweep:
                   // 5 frames with a sweep of 135 give -135, -67.5, 0, 67.5 and 135. A single
                   // frame would divide by zero, so it uses 0.5 and points straight up.
                   const float t = frames > 1 ? (float) i / (float) (frames - 1) : 0.5f;
                   const float angle = juce::degreesToRadians (-sweep + 2.0f * sweep * t);
                   // The steps share one Graphics object and leave their colour or fill set, so a
                   // step must choose its own before drawing.
                   for (const auto& step : steps)
                       step (g, angle);
               });
    return image;
}

// Stacks the control's shadow frames in one column. The callback draws in the same coordinates as
// c.bounds and c.shadowBounds, and is given the frame index to choose the state.
juce::Image shadowFrames (const Control& c, const std::function<void (juce::Graphics&, int)>& draw)
{
    // Rounded up so a fractional edge is not cut off: a width of 80.4 takes 81 pixels.
    const int w = (int) std::ceil (c.shadowBounds.w), h = (int) std::ceil (c.shadowBounds.h);
    auto image = newImage (w, h * c.shadowFrames);
    juce::Graphics g (image);
    for (int i = 0; i < c.shadowFrames; ++i)
    {
        juce::Graphics::ScopedSaveState save (g);
        // The clip is set before the origin moves, so it is given in sheet coordinates; eachFrame
        // does these two steps the other way round.
        g.reduceClipRegion (0, i * h, w, h);
        // Moves the corner of shadowBounds to the top of slice i. The offset is converted to whole
        // pixels, as the cast drops any fraction.
        g.setOrigin (juce::Point<float> (-c.shadowBounds.x, (float) (i * h) - c.shadowBounds.y).toInt());
        draw (g, i);
    }
    return image;
}

// Renders an arbitrary outline's shadow at half scale, so the image has half the width and height
// of area, rounded up. The outline must be in the same coordinates as area.
juce::Image castShadow (const juce::Path& outline, const Box& area, float blur, float lift)
{
    auto image = newImage ((int) std::ceil (area.w * 0.5f), (int) std::ceil (area.h * 0.5f));
    juce::Graphics g (image);
    // Translation comes first and the scaling second, so a point 100 units right of area.x lands
    // at pixel 50.
    g.addTransform (juce::AffineTransform::translation (-area.x, -area.y).scaled (0.5f));
    softShadow (g, outline, blur, shadowOffset (lift), 0.8f);
    // A second, fixed shadow strengthens the part close to the outline, whatever blur and lift the
    // caller chose.
    softShadow (g, outline, 6.0f, shadowOffset (4.0f), 0.7f);
    return image;
}

// Returns a copy of a stacked shadow sheet that is limited to the inside of body in each frame.
// The sheet must be divided into c.shadowFrames equal slices, as shadowFrames lays it out, and
// body must be in the coordinates of c.shadowBounds.
juce::Image keptTo (const juce::Image& shadow, const Control& c, const juce::Path& body)
{
    auto image = newImage (shadow.getWidth(), shadow.getHeight());
    juce::Graphics g (image);
    // max guards the division when the frame count is 0; the loop then does nothing and the new
    // image is returned as it was created.
    const int h = shadow.getHeight() / std::max (1, c.shadowFrames);
    for (int i = 0; i < c.shadowFrames; ++i)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (0, i * h, shadow.getWidth(), h);
        // The two clips intersect: the first holds the drawing to slice i, the second to body
        // moved into that slice. The whole sheet can then be placed at 0, 0, with just the wanted
        // part getting through.
        g.reduceClipRegion (body,
                            juce::AffineTransform::translation (-c.shadowBounds.x, (float) (i * h) - c.shadowBounds.y));
        place (g, shadow, 0, 0);
    }
    return image;
}

juce::Image knobShadow (const Control& c, float radius)
{
    // The frame index is ignored because a round outline casts the same shadow at any rotation.
    // The height follows the size, 8 pixels for a radius of 50.
    return shadowFrames (c, [&] (juce::Graphics& g, int)
                         { roundShadow (g, c.bounds.centre(), radius, radius * 0.16f, 1.0f); });
}

// Frame 0 is released and frame 1 pressed. Parts are painted from the panel upward: washer, nut,
// threads, the dark well, then the plunger.
juce::Image footswitch (const Control& c)
{
    const int w = (int) c.bounds.w, h = (int) c.bounds.h;
    auto image = sheet (w, h, 2, 1);
    const juce::Point<float> ctr ((float) w * 0.5f, (float) h * 0.5f);
    const float nut = (float) std::min (w, h) * 0.44f;
    // Sized for the released plunger, whose diameter equals nut. The pressed frame fits the same
    // image into a slightly smaller square.
    const auto cap = spunMetal ((int) std::ceil (nut * 0.5f * 2.0f), juce::Colour (0xffe4e6ea), 1.0f, 71U);
    eachFrame (image, w, h, 2, 1,
               [&] (juce::Graphics& g, int frame)
               {
                   const bool pressed = frame == 1;
                   // The washer under the nut, then the nut.
                   domedDisc (g, ctr, nut * 1.02f, juce::Colour (0xff8e9097), 0.4f, 0.6f);
                   litRim (g, ctr, nut * 1.02f - 0.6f, 1.0f, 0.6f, 0.6f);
                   softShadow (g, hexagon (ctr, nut * 0.95f, 0.26f), 2.5f, shadowOffset (2.0f), 0.7f);
                   chromeNut (g, ctr, nut * 0.95f, 0.26f);
                   threads (g, ctr, nut * 0.62f, 5);
                   // The plunger: spun chrome, sunk a little when pressed.
                   const float r = nut * (pressed ? 0.47f : 0.5f);
                   const auto at = ctr + (pressed ? juce::Point<float> (0.3f, 1.0f) : juce::Point<float>());
                   g.setColour (juce::Colours::black.withAlpha (0.8f));
                   g.fillPath (disc (ctr, nut * 0.52f));
                   if (! pressed)
                       softShadow (g, disc (at, r), 2.5f, shadowOffset (2.5f), 0.8f);
                   place (g, cap, { at.x - r, at.y - r, 2.0f * r, 2.0f * r });
                   // A dark film over the metal, together with the missing cast shadow and the
                   // weaker highlight, marks the pressed state.
                   if (pressed)
                   {
                       g.setColour (juce::Colours::black.withAlpha (0.22f));
                       g.fillPath (disc (at, r));
                   }
                   litRim (g, at, r - 0.6f, 1.4f, 0.8f, 0.6f);
                   specular (g, at, r, pressed ? 0.35f : 0.6f);
                   g.setColour (juce::Colours::black.withAlpha (0.5f));
                   g.drawEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r, 0.8f);
               });
    return image;
}

juce::Image footswitchShadow (const Control& c)
{
    // Uses the same 0.44 and 1.02 factors as the washer in footswitch, so the shadow hugs its
    // edge. The pressed frame differs by a height of 4 instead of 5.
    const float nut = std::min (c.bounds.w, c.bounds.h) * 0.44f;
    return shadowFrames (c,
                         [&] (juce::Graphics& g, int frame)
                         {
                             const auto ctr = c.bounds.centre();
                             roundShadow (g, ctr, nut * 1.02f, frame == 1 ? 4.0f : 5.0f, 1.0f);
                         });
}

// Frame 0 is dark and frame 1 lit. Both have the same bezel and reflection; the lit one adds a
// halo and swaps the colours of the glass.
juce::Image lamp (const Control& c, juce::Colour colour)
{
    const int w = (int) c.bounds.w, h = (int) c.bounds.h;
    auto image = sheet (w, h, 2, 1);
    const juce::Point<float> ctr ((float) w * 0.5f, (float) h * 0.5f);
    const float bezel = (float) std::min (w, h) * 0.27f, dome = bezel * 0.68f;
    eachFrame (image, w, h, 2, 1,
               [&] (juce::Graphics& g, int frame)
               {
                   const bool lit = frame == 1;
                   if (lit)
                   {
                       // The halo is painted before the bezel, which covers its bright centre and
                       // leaves a ring of light round the metal. At 1.9 times the bezel it reaches
                       // about 0.51 of the smaller side, just past the frame, where the clip trims
                       // its nearly transparent end.
                       juce::ColourGradient halo (colour.withAlpha (0.55f), ctr.x, ctr.y, colour.withAlpha (0.0f),
                                                  ctr.x + bezel * 1.9f, ctr.y, true);
                       g.setGradientFill (halo);
                       g.fillPath (disc (ctr, bezel * 1.9f));
                   }
                   juce::ColourGradient chrome (juce::Colour (0xfff6f6f8), ctr.x - bezel, ctr.y - bezel,
                                                juce::Colour (0xff383a3f), ctr.x + bezel, ctr.y + bezel, false);
                   chrome.addColour (0.5, juce::Colour (0xffa4a7ad));
                   g.setGradientFill (chrome);
                   g.fillPath (disc (ctr, bezel));
                   // A light alpha of 0 leaves the lit half of this inner rim undrawn, so it adds
                   // shade on the far side alone.
                   litRim (g, ctr, bezel * 0.84f, 1.2f, 0.0f, 0.6f);
                   g.setColour (juce::Colour (0xff0b0b0c));
                   g.fillPath (disc (ctr, dome * 1.08f));
                   // When lit, the glass runs from white through a brightened colour at 35 percent
                   // to the lamp's colour at the edge. When dark, it has just two darkened tones
                   // and no middle stop.
                   juce::ColourGradient glass (lit ? juce::Colours::white : colour.darker (1.2f), ctr.x - dome * 0.2f,
                                               ctr.y - dome * 0.25f, lit ? colour : colour.darker (3.0f), ctr.x + dome,
                                               ctr.y + dome, true);
                   if (lit)
                       glass.addColour (0.35, colour.brighter (0.6f));
                   g.setGradientFill (glass);
                   g.fillPath (disc (ctr, dome));
                   g.setColour (juce::Colours::white.withAlpha (lit ? 0.8f : 0.45f));
                   g.fillEllipse (ctr.x - dome * 0.55f, ctr.y - dome * 0.62f, dome * 0.5f, dome * 0.36f);
               });
    return image;
}

juce::Image lampShadow (const Control& c, juce::Colour colour)
{
    // Must match the 0.27 used for the bezel in lamp, or the shadow will no longer fit the metal
    // ring.
    const float bezel = std::min (c.bounds.w, c.bounds.h) * 0.27f;
    return shadowFrames (c,
                         [&] (juce::Graphics& g, int frame)
                         {
                             const auto ctr = c.bounds.centre();
                             if (frame == 1)
                             {
                                 // The light falls on the paint round the lamp, fading out to the
                                 // rectangle's edge.
                                 const auto area = c.shadowBounds.rect();
                                 const float reach = std::min (area.getWidth(), area.getHeight()) * 0.5f;
                                 juce::ColourGradient glow (colour.withAlpha (0.42f), ctr.x, ctr.y,
                                                            colour.withAlpha (0.0f), ctr.x + reach, ctr.y, true);
                                 // A straight fade would still have an alpha of 0.294 at this
                                 // point; 0.18 makes the glow drop quickly near the lamp and then
                                 // trail off. The bezel's shadow is drawn afterwards, so it
                                 // darkens the glow too.
                                 glow.addColour (0.3, colour.withAlpha (0.18f));
                                 g.setGradientFill (glow);
                                 g.fillEllipse (area);
                             }
                             roundShadow (g, ctr, bezel, 2.0f, 0.9f);
                         });
}

namespace
{
// Builds a four-sided lever from base to tip. w0 and w1 are half-widths, laid off on both sides of
// the centre line.
juce::Path bat (juce::Point<float> base, juce::Point<float> tip, float w0, float w1)
{
    const auto d = tip - base;
    // The minimum of 1 prevents a division by zero when base and tip coincide; n is then zero and
    // the shape collapses to a point.
    const float len = std::max (1.0f, d.getDistanceFromOrigin());
    // The direction turned by a quarter and scaled to unit length. From (20, 30) to (20, 10) d is
    // (0, -20) and n is (1, 0), so with w0 = 3 the path starts at (23, 30).
    const juce::Point<float> n (-d.y / len, d.x / len);
    juce::Path p;
    p.startNewSubPath (base + n * w0);
    p.lineTo (tip + n * w1);
    p.lineTo (tip - n * w1);
    p.lineTo (base - n * w0);
    p.closeSubPath();
    return p;
}

// Where a toggle's lever ends: it leans toward the viewer, up when on, down when off.
juce::Point<float> batTip (juce::Point<float> ctr, float h, bool up)
{
    // y grows downward, so up is the negative direction. In a frame 100 pixels high the tip lies
    // 34 pixels above or below the centre.
    return ctr + juce::Point<float> (0.0f, (up ? -1.0f : 1.0f) * h * 0.34f);
}
} // namespace

// Frame 0 has the lever down and frame 1 up. The lever starts at the centre of the nut, so it is
// drawn after the nut and its threads.
juce::Image toggle (const Control& c)
{
    const int w = (int) c.bounds.w, h = (int) c.bounds.h;
    auto image = sheet (w, h, 2, 1);
    const juce::Point<float> ctr ((float) w * 0.5f, (float) h * 0.5f);
    const float nut = (float) w * 0.36f;
    eachFrame (image, w, h, 2, 1,
               [&] (juce::Graphics& g, int frame)
               {
                   const bool up = frame == 1;
                   softShadow (g, hexagon (ctr, nut, 0.0f), 2.0f, shadowOffset (1.6f), 0.7f);
                   chromeNut (g, ctr, nut, 0.0f);
                   threads (g, ctr, nut * 0.6f, 3);
                   const auto tip = batTip (ctr, (float) h, up);
                   const auto lever = bat (ctr, tip, nut * 0.34f, nut * 0.24f);
                   // The gradient runs straight across because both end points share the same y.
                   // The lever is vertical in both states, so the bright band runs along its
                   // length either way.
                   juce::ColourGradient rod (juce::Colour (0xff45464b), ctr.x - nut * 0.34f, 0.0f,
                                             juce::Colour (0xff55565b), ctr.x + nut * 0.34f, 0.0f, false);
                   rod.addColour (0.3, juce::Colour (0xfffafafc));
                   rod.addColour (0.62, juce::Colour (0xff8e9096));
                   g.setGradientFill (rod);
                   g.fillPath (lever);
                   // The ball's radius, 0.36 of nut, exceeds the lever's half-width of 0.24 at the
                   // tip, so it hides the square end of the rod.
                   const float ball = nut * 0.36f;
                   juce::ColourGradient tipFill (juce::Colours::white, tip.x - ball * 0.4f, tip.y - ball * 0.5f,
                                                 juce::Colour (0xff4d4e53), tip.x + ball, tip.y + ball, true);
                   g.setGradientFill (tipFill);
                   g.fillPath (disc (tip, ball));
                   g.setColour (juce::Colours::black.withAlpha (0.45f));
                   g.drawEllipse (tip.x - ball, tip.y - ball, 2.0f * ball, 2.0f * ball, 0.7f);
               });
    return image;
}

juce::Image toggleShadow (const Control& c)
{
    const float nut = c.bounds.w * 0.36f;
    return shadowFrames (c,
                         [&] (juce::Graphics& g, int frame)
                         {
                             const auto ctr = c.bounds.centre();
                             roundShadow (g, ctr, nut * 0.9f, 3.0f, 0.9f);
                             // The lever throws a long shadow down and right of its tip.
                             const auto tip = batTip (ctr, c.bounds.h, frame == 1);
                             const auto lever = bat (ctr, tip, nut * 0.34f, nut * 0.34f);
                             softShadow (g, lever, 3.5f, shadowOffset (frame == 1 ? 9.0f : 6.0f), 0.55f);
                         });
}

namespace
{
juce::Rectangle<float> slidePlate (juce::Rectangle<float> r)
{
    // reduced takes the amount off both sides, so the plate keeps 76 percent of the width and 88
    // percent of the height: 50 by 100 becomes 38 by 88.
    return r.reduced (r.getWidth() * 0.12f, r.getHeight() * 0.06f);
}

// Gives the cap's rectangle at either end of its travel, for both slide and slideShadow. In a 50
// by 100 control the plate spans y from 6 to 94 and the cap is 29.92 high, starting at 18.32 when
// up and at 51.76 when down.
juce::Rectangle<float> slideCap (juce::Rectangle<float> r, bool up)
{
    const auto plate = slidePlate (r);
    const float cw = plate.getWidth() * 0.66f, ch = plate.getHeight() * 0.34f;
    const float y = up ? plate.getY() + plate.getHeight() * 0.14f : plate.getBottom() - plate.getHeight() * 0.14f - ch;
    return { plate.getCentreX() - cw * 0.5f, y, cw, ch };
}
} // namespace

// Frame 0 has the cap down and frame 1 up. The plate, slot and screws are the same in both, and
// the cap is painted over them.
juce::Image slide (const Control& c)
{
    const int w = (int) c.bounds.w, h = (int) c.bounds.h;
    auto image = sheet (w, h, 2, 1);
    const juce::Rectangle<float> local (0.0f, 0.0f, (float) w, (float) h);
    eachFrame (
        image, w, h, 2, 1,
        [&] (juce::Graphics& g, int frame)
        {
            const auto plate = slidePlate (local);
            juce::Path platePath;
            platePath.addRoundedRectangle (plate, plate.getWidth() * 0.2f);
            juce::ColourGradient chrome (juce::Colour (0xffe9eaee), plate.getX(), plate.getY(),
                                         juce::Colour (0xff53555b), plate.getRight(), plate.getBottom(), false);
            chrome.addColour (0.5, juce::Colour (0xffa9acb2));
            g.setGradientFill (chrome);
            g.fillPath (platePath);
            bevel (g, platePath, 1.2f, 0.6f, 0.6f);
            // The slot takes 40 percent of the plate's width and the middle 80 percent of its
            // height. The cap is wider, at 66 percent, and stops 14 percent short of the plate's
            // ends, so the slot shows above and below it but not beside it.
            const auto slot = plate.reduced (plate.getWidth() * 0.3f, plate.getHeight() * 0.1f);
            juce::Path slotPath;
            slotPath.addRoundedRectangle (slot, slot.getWidth() * 0.4f);
            g.setColour (juce::Colour (0xff070708));
            g.fillPath (slotPath);
            innerShadow (g, slotPath, 3.0f, 0.9f);
            // Two tiny screws hold the plate.
            materials::screw (g, plate.getCentreX(), plate.getY() + plate.getHeight() * 0.05f + 2.5f, 4.5f, 0.4f);
            materials::screw (g, plate.getCentreX(), plate.getBottom() - plate.getHeight() * 0.05f - 2.5f, 4.5f, 1.1f);
            const auto cap = slideCap (local, frame == 1);
            juce::Path capPath;
            capPath.addRoundedRectangle (cap, 2.5f);
            softShadow (g, capPath, 2.5f, shadowOffset (2.5f), 0.8f);
            juce::ColourGradient plastic (juce::Colour (0xff4a4b50), cap.getX(), cap.getY(), juce::Colour (0xff0d0d0f),
                                          cap.getRight(), cap.getBottom(), false);
            g.setGradientFill (plastic);
            g.fillPath (capPath);
            // Four grip lines at the fifths of the cap's height, leaving its edges free. A dark
            // line with a lighter one just under it reads as a groove.
            for (int i = 1; i < 5; ++i)
            {
                const float y = cap.getY() + cap.getHeight() * (float) i / 5.0f;
                g.setColour (juce::Colours::black.withAlpha (0.7f));
                g.fillRect (cap.getX() + 2.0f, y - 0.6f, cap.getWidth() - 4.0f, 1.0f);
                g.setColour (juce::Colours::white.withAlpha (0.22f));
                g.fillRect (cap.getX() + 2.0f, y + 0.5f, cap.getWidth() - 4.0f, 0.8f);
            }
            bevel (g, capPath, 1.0f, 0.45f, 0.6f);
        });
    return image;
}

juce::Image slideShadow (const Control& c)
{
    return shadowFrames (c,
                         [&] (juce::Graphics& g, int frame)
                         {
                             juce::Path plate;
                             // The plate and cap come from the same helpers as the art, applied to
                             // c.bounds. The cap's shadow has twice the plate's displacement, 6
                             // against 3, so the cap appears to stand higher.
                             plate.addRoundedRectangle (slidePlate (c.bounds.rect()), 5.0f);
                             softShadow (g, plate, 4.0f, shadowOffset (3.0f), 0.7f);
                             juce::Path cap;
                             cap.addRoundedRectangle (slideCap (c.bounds.rect(), frame == 1), 2.5f);
                             softShadow (g, cap, 4.0f, shadowOffset (6.0f), 0.4f);
                         });
}

namespace
{
juce::Rectangle<float> buttonBezel (juce::Rectangle<float> r)
{
    return r.reduced (2.0f);
}

juce::Rectangle<float> buttonCap (juce::Rectangle<float> r)
{
    // The extra inset is a tenth of the full height and is used on all four sides, so the gap
    // round the cap is even on wide buttons too. At a height of 40 the cap starts 2 + 4 = 6 pixels
    // in.
    return buttonBezel (r).reduced (r.getHeight() * 0.1f);
}
} // namespace

// The four frames combine two states: 0 is off, 1 off and pressed, 2 on, 3 on and pressed. Code
// that picks a frame has to keep this order, with 2 added for on and 1 for pressed.
juce::Image pushButton (const Control& c, juce::Colour capColour, juce::Colour lampColour)
{
    const int w = (int) c.bounds.w, h = (int) c.bounds.h;
    auto image = sheet (w, h, 4, 1);
    const juce::Rectangle<float> local (0.0f, 0.0f, (float) w, (float) h);
    eachFrame (image, w, h, 4, 1,
               [&] (juce::Graphics& g, int frame)
               {
                   const bool on = frame >= 2, pressed = (frame % 2) == 1;
                   const auto bezel = buttonBezel (local);
                   juce::Path bezelPath;
                   bezelPath.addRoundedRectangle (bezel, 7.0f);
                   g.setColour (juce::Colour (0xff060607));
                   g.fillPath (bezelPath);
                   innerShadow (g, bezelPath, 4.0f, 0.9f);
                   // The pressed cap shrinks by 0.8 pixels a side and moves mostly down. This
                   // happens before the path, gradients and lamp window are derived from cap, so
                   // they all move with it.
                   auto cap = buttonCap (local);
                   if (pressed)
                       cap = cap.reduced (0.8f).translated (0.3f, 1.2f);
                   juce::Path capPath;
                   capPath.addRoundedRectangle (cap, 5.0f);
                   if (! pressed)
                       softShadow (g, capPath, 2.5f, shadowOffset (2.0f), 0.9f);
                   const auto tone = pressed ? capColour.darker (0.25f) : capColour;
                   juce::ColourGradient body (tone.brighter (0.35f), cap.getX(), cap.getY(), tone.darker (0.55f),
                                              cap.getRight(), cap.getBottom(), false);
                   body.addColour (0.45, tone);
                   g.setGradientFill (body);
                   g.fillPath (capPath);
                   // A soft rubber top: a broad sheen near the upper edge.
                   juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), 0.0f, cap.getY(),
                                               juce::Colours::white.withAlpha (0.0f), 0.0f,
                                               cap.getY() + cap.getHeight() * 0.55f, false);
                   g.setGradientFill (sheen);
                   // The fill covers nearly the whole cap, but the gradient is already transparent
                   // at 55 percent of its height and stays so below, so the sheen has no lower
                   // edge.
                   g.fillRoundedRectangle (cap.reduced (2.0f), 4.0f);
                   bevel (g, capPath, 1.2f, 0.45f, 0.65f);
                   // The lamp window across the top of the cap.
                   const auto window =
                       juce::Rectangle<float> (cap.getX() + cap.getWidth() * 0.22f, cap.getY() + cap.getHeight() * 0.2f,
                                               cap.getWidth() * 0.56f, cap.getHeight() * 0.18f);
                   if (on)
                   {
                       // Painted before the window so that the glass stays crisp on top. For a cap
                       // 100 pixels wide the window is 56, the glow fades out at 42 and the
                       // ellipse extends 44.8 sideways, so its left and right ends leave no
                       // visible edge.
                       juce::ColourGradient halo (lampColour.withAlpha (0.45f), window.getCentreX(),
                                                  window.getCentreY(), lampColour.withAlpha (0.0f),
                                                  window.getCentreX() + window.getWidth() * 0.75f, window.getCentreY(),
                                                  true);
                       g.setGradientFill (halo);
                       g.fillEllipse (window.expanded (window.getWidth() * 0.3f, window.getHeight() * 2.0f));
                   }
                   juce::ColourGradient glass (on ? lampColour.brighter (0.8f) : lampColour.darker (2.6f),
                                               window.getX(), window.getY(), on ? lampColour : lampColour.darker (3.6f),
                                               window.getX(), window.getBottom(), false);
                   g.setGradientFill (glass);
                   g.fillRoundedRectangle (window, window.getHeight() * 0.5f);
                   g.setColour (juce::Colours::black.withAlpha (0.6f));
                   g.drawRoundedRectangle (window, window.getHeight() * 0.5f, 0.8f);
               });
    return image;
}

juce::Image pushButtonShadow (const Control& c)
{
    // The frame index is ignored because the bezel stays put whether the button is pressed or lit;
    // the moving cap's shadow is part of pushButton itself.
    return shadowFrames (c,
                         [&] (juce::Graphics& g, int)
                         {
                             juce::Path bezel;
                             // The bezel is inset by 2 pixels and grown by 1 here, so the shadow's
                             // outline begins one pixel outside the visible rim.
                             bezel.addRoundedRectangle (buttonBezel (c.bounds.rect()).expanded (1.0f), 8.0f);
                             // A white blur nudged up and left goes down first and a faint dark
                             // one follows, giving the rim a light edge as well as a shaded one.
                             softShadow (g, bezel, 3.0f, { -0.5f, -1.0f }, 0.35f, juce::Colours::white);
                             softShadow (g, bezel, 5.0f, shadowOffset (2.0f), 0.25f);
                         });
}
} // namespace art::devices
