// The page background "pages/BG ALL.png": the room every page stands in (a slatted studio wall,
// a stage floor), the console across the top that carries the chrome controls, and the two meter
// towers at the sides. Drawn around the chrome rectangles the editor places its controls at.
#include "Artwork.h"
#include "Materials.h"

#include "editor/ChromeLayout.h"

#include <cmath>

namespace art
{
namespace
{
using chromeLayout::Box;

// The picture is as many pixels wide and high as the editor's design size, so the boxes from
// chromeLayout serve as pixel coordinates here without any scaling.
constexpr int W = chromeLayout::designWidth;
constexpr int H = chromeLayout::designHeight;
// Wall and floor meet at this row. The towers run on past it, down to 1334, so they stand on the
// floor in front of the wall.
constexpr int wallBottom = 1162;
constexpr int consoleBottom = 194;

juce::Rectangle<float> rect (const Box& b)
{
    return { (float) b.x, (float) b.y, (float) b.width, (float) b.height };
}

// Paints back to front: the wall and floor textures are laid first, and the translucent gradients
// over each of them tint what is already there. A texture placed after its gradients would cover
// them.
void drawRoom (juce::Graphics& g)
{
    place (g, materials::woodSlats (W, wallBottom, juce::Colour (0xff3d2b20), 44, 9, 11U), 0, 0);

    // One warm lamp above the centre of the room, and the corners falling off into the dark.
    juce::ColourGradient pool (juce::Colour (0x40ffb070), 1000.0f, 420.0f, juce::Colour (0x00ffb070), 1000.0f, 1250.0f,
                               true);
    // The glow has a radius of 830 (420 to 1250), so it would reach past the wall's foot at 1162.
    // The fill stops at the wall because the floor gets its own light below.
    g.setGradientFill (pool);
    g.fillRect (0, 0, W, wallBottom);
    juce::ColourGradient vignette (juce::Colour (0x00000000), 1050.0f, 560.0f, juce::Colour (0xd0000000), -150.0f,
                                   -200.0f, true);
    // The vignette's radius is about 1420, from the centre to the point (-150, -200), so this stop
    // lies some 780 pixels out. Its alpha of 0x40 is well under the 0x72 or so that a straight
    // ramp would give there, which keeps the middle of the wall bright and leaves most of the
    // darkening to the corners.
    vignette.addColour (0.55, juce::Colour (0x40000000));
    g.setGradientFill (vignette);
    g.fillRect (0, 0, W, wallBottom);

    // Floor boards, the skirting board and the shadow where wall meets floor.
    const int floorHeight = H - wallBottom;
    // The vanishing point is given in the texture's own coordinates. With the texture placed at
    // 1162, a y of -620 lands at 542 on the page, close to the vignette's centre at 560, so the
    // boards lead the eye to the lit part of the wall.
    place (g, materials::floorBoards (W, floorHeight, juce::Colour (0xff4a3526), 1060.0f, -620.0f, 12U), 0, wallBottom);
    juce::ColourGradient floorLight (juce::Colour (0x38ffb070), 1050.0f, (float) wallBottom + 60.0f,
                                     juce::Colour (0x00ffb070), 1050.0f + 900.0f, (float) wallBottom + 60.0f, true);
    g.setGradientFill (floorLight);
    g.fillRect (0, wallBottom, W, floorHeight);
    juce::ColourGradient floorFade (juce::Colour (0x00000000), 1050.0f, (float) wallBottom, juce::Colour (0xb0000000),
                                    -300.0f, (float) H, true);
    g.setGradientFill (floorFade);
    g.fillRect (0, wallBottom, W, floorHeight);

    // The skirting covers the last 20 rows of the wall, 1142 to 1162. It is drawn after the wall's
    // glow and vignette, so neither of them tints it.
    const float skirtTop = (float) wallBottom - 20.0f;
    juce::ColourGradient skirt (juce::Colour (0xff1a1716), 0.0f, skirtTop, juce::Colour (0xff0a0909), 0.0f,
                                (float) wallBottom, false);
    g.setGradientFill (skirt);
    g.fillRect (0.0f, skirtTop, (float) W, 20.0f);
    g.setColour (juce::Colour (0x50ffd0a0));
    g.fillRect (0.0f, skirtTop, (float) W, 1.5f);
    juce::ColourGradient contact (juce::Colour (0xa0000000), 0.0f, (float) wallBottom, juce::Colour (0x00000000), 0.0f,
                                  (float) wallBottom + 26.0f, false);
    // The gradient reaches zero alpha at the same 26 pixels where the fill ends, so the shadow
    // leaves no visible edge on the boards. Change both numbers together.
    g.setGradientFill (contact);
    g.fillRect (0, wallBottom, W, 26);
}

// A round well the chrome knobs sit in, with the scale dots of the knob's sweep around it.
void knobWell (juce::Graphics& g, const Box& b, float margin, int dots)
{
    // The well is the control's box grown by `margin` on each side. The dot circle below takes its
    // radius from the width alone, so the scale only fits a square box.
    const auto r = rect (b).expanded (margin);
    juce::Path well;
    well.addEllipse (r);
    // A shallow dish: dark at the rim on the light's side, catching light across from it.
    juce::ColourGradient dish (juce::Colour (0xff050506), r.getX(), r.getY(), juce::Colour (0xff26272b), r.getRight(),
                               r.getBottom(), false);
    g.setGradientFill (dish);
    g.fillPath (well);
    innerShadow (g, well, margin * 1.6f, 0.95f);
    juce::Path rim;
    rim.addEllipse (r.expanded (1.0f));
    bevel (g, rim, 1.6f, 0.12f, 0.0f);
    juce::ColourGradient lower (juce::Colour (0x00ffffff), r.getX(), r.getY(), juce::Colour (0x30ffffff), r.getRight(),
                                r.getBottom(), false);
    g.setGradientFill (lower);
    g.strokePath (rim, juce::PathStrokeType (1.2f));
    // Zero leaves the scale out, as the toggles do. Any other count has to be at least 2, because
    // the angle is divided by dots - 1.
    if (dots > 0)
    {
        const auto c = r.getCentre();
        // The dots sit outside the rim by nine tenths of the margin, but never closer than 5
        // pixels: a margin of 7 gives 6.3, while a margin of 5 would give 4.5 and is raised to 5.
        const float radius = r.getWidth() * 0.5f + std::max (5.0f, margin * 0.9f);
        for (int i = 0; i < dots; ++i)
        {
            // Angles run clockwise from twelve o'clock, from -120 to 120 degrees. Eleven dots are
            // 24 degrees apart and nine are 30 apart.
            const float a = juce::degreesToRadians (-120.0f + 240.0f * (float) i / (float) (dots - 1));
            // The two ends and the middle are larger and brighter. An odd count is needed for dots
            // / 2 to fall at the top: with 11 dots, index 5 gives exactly 0 degrees.
            const float d = (i == 0 || i == dots - 1 || i == dots / 2) ? 3.4f : 2.2f;
            g.setColour (juce::Colours::white.withAlpha (i == 0 || i == dots - 1 || i == dots / 2 ? 0.55f : 0.32f));
            g.fillEllipse (c.x + std::sin (a) * radius - d * 0.5f, c.y - std::cos (a) * radius - d * 0.5f, d, d);
        }
    }
}

void recess (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill, float depth)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    g.setColour (fill);
    g.fillPath (p);
    innerShadow (g, p, depth, 0.9f);
    // The outline is grown by half the 1.5 pixel stroke, so the lip lies just outside the tray and
    // does not cover its inner shadow. The corner radius grows by the same amount to keep the two
    // curves parallel.
    juce::Path edge;
    edge.addRoundedRectangle (r.expanded (0.75f), corner + 0.75f);
    juce::ColourGradient lip (juce::Colour (0x00ffffff), r.getX(), r.getY(), juce::Colour (0x26ffffff), r.getX(),
                              r.getBottom() + 1.0f, false);
    g.setGradientFill (lip);
    g.strokePath (edge, juce::PathStrokeType (1.5f));
}

// Runs after the room and the towers, so that the console's shadow falls on both. The shadow goes
// down before the metal, which then hides the part of it under the console itself.
void drawConsole (juce::Graphics& g)
{
    const juce::Rectangle<float> body (0.0f, 0.0f, (float) W, (float) consoleBottom);
    juce::Path shape;
    shape.addRectangle (body);
    softShadow (g, shape, 26.0f, { 0.0f, 14.0f }, 0.85f);
    place (g, materials::brushedMetal (W, consoleBottom, juce::Colour (0xff2c2d31), 0.7f, 21U), 0, 0);
    // The front edge turns down toward the wall: a lit chamfer and a dark lip.
    juce::ColourGradient edge (juce::Colour (0x00000000), 0.0f, (float) consoleBottom - 30.0f,
                               juce::Colour (0x90000000), 0.0f, (float) consoleBottom - 5.0f, false);
    g.setGradientFill (edge);
    g.fillRect (0.0f, (float) consoleBottom - 30.0f, (float) W, 25.0f);
    // The last five rows are split exactly: a highlight of 1.2 and a dark lip of 3.8, starting
    // where the shading above ends.
    g.setColour (juce::Colour (0x70ffffff));
    g.fillRect (0.0f, (float) consoleBottom - 5.0f, (float) W, 1.2f);
    g.setColour (juce::Colour (0xff0d0d0e));
    g.fillRect (0.0f, (float) consoleBottom - 3.8f, (float) W, 3.8f);
    g.setColour (juce::Colour (0x30ffffff));
    g.fillRect (0.0f, 0.0f, (float) W, 1.5f);

    // The angle is computed from the position, so the four slots point different ways yet come out
    // the same on every run.
    for (const float x : { 16.0f, 2184.0f })
        for (const float y : { 16.0f, 168.0f })
            materials::screw (g, x, y, 13.0f, x * 0.01f + y * 0.03f);

    // Knob wells and toggle seats.
    knobWell (g, chromeLayout::inputKnob, 7.0f, 11);
    knobWell (g, chromeLayout::outputKnob, 7.0f, 11);
    knobWell (g, chromeLayout::gateKnob, 5.0f, 9);
    knobWell (g, chromeLayout::transposeKnob, 5.0f, 9);
    // The toggles get the dish alone, without scale dots.
    knobWell (g, chromeLayout::gateToggle, 3.0f, 0);
    knobWell (g, chromeLayout::transposeToggle, 3.0f, 0);

    // The tuner key, the preset bar and the page selector sit in shallow trays.
    recess (g, rect (chromeLayout::tunerButton).expanded (6.0f, 5.0f), 10.0f, juce::Colour (0xff151518), 8.0f);
    const auto arrows =
        rect (chromeLayout::presetPrevious).getUnion (rect (chromeLayout::presetNext)).expanded (9.0f, 9.0f);
    // A corner radius of half the height rounds the ends of the tray into full semicircles.
    recess (g, arrows, arrows.getHeight() * 0.5f, juce::Colour (0xff141417), 7.0f);
    recess (g, rect (chromeLayout::presetField).expanded (4.0f), 18.0f, juce::Colour (0xff070708), 12.0f);
    const auto tools =
        rect (chromeLayout::presetSave).getUnion (rect (chromeLayout::presetRemove)).expanded (9.0f, 8.0f);
    recess (g, tools, tools.getHeight() * 0.5f, juce::Colour (0xff141417), 7.0f);
    const auto pages = rect (chromeLayout::pageButtons.front())
                           .getUnion (rect (chromeLayout::pageButtons.back()))
                           .expanded (10.0f, 9.0f);
    // The tray spans the first to the last page button, so it holds the others only while the list
    // runs in order along one row.
    recess (g, pages, 14.0f, juce::Colour (0xff111113), 10.0f);
    // Starts at 1 because a divider belongs between two buttons: n buttons get n - 1 dividers.
    // Each is a dark line with a faint light one to its right, which reads as an engraved groove.
    for (size_t i = 1; i < chromeLayout::pageButtons.size(); ++i)
    {
        const float x = (float) chromeLayout::pageButtons[i].x - 2.0f;
        g.setColour (juce::Colour (0xff050506));
        g.fillRect (x, pages.getY() + 14.0f, 1.0f, pages.getHeight() - 28.0f);
        g.setColour (juce::Colour (0x14ffffff));
        g.fillRect (x + 1.0f, pages.getY() + 14.0f, 1.0f, pages.getHeight() - 28.0f);
    }

    // Maker's mark between the preset tools and the page selector.
    const auto mark = sans (15.0f, true, 0.35f);
    // This position is fixed and does not follow chromeLayout, so it has to be moved by hand if
    // the preset tools or page buttons move.
    printed (g, "KAV AMP", mark, { 1384.0f, 44.0f, 120.0f, 20.0f }, juce::Justification::centredLeft,
             juce::Colour (0x80ffffff), 0.0f);
}

// The printed scale beside a meter window: dB marks at their heights on the meter's own law.
struct Mark
{
    float level; // 0..1 of the meter height
    // Not owned: the text must outlive the mark. The callers pass string literals.
    const char* label;
};

// Draws one tower from the covering outward: body, cap and foot, faceplate, window, then the
// scale. `meterA` is the left channel and `meterB` the right. The scale goes on the side given by
// `scaleOnLeft`, which the two calls use to put it on the outer side of each tower.
void tower (juce::Graphics& g, float left, float right, const Box& meterA, const Box& meterB,
            const std::vector<Mark>& marks, bool scaleOnLeft, std::uint32_t seed)
{
    const float top = 204.0f, bottom = 1334.0f;
    const juce::Rectangle<float> body (left, top, right - left, bottom - top);
    juce::Path shape;
    shape.addRoundedRectangle (body, 14.0f);
    softShadow (g, shape, 18.0f, shadowOffset (10.0f), 0.8f);
    {
        // The clip rounds off the rectangular covering and must end with this block: the cap drawn
        // later sticks out 2 pixels on each side of the body and would be cut off.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        place (g,
               materials::tolex ((int) body.getWidth() + 2, (int) body.getHeight() + 2, juce::Colour (0xff161412), 5.0f,
                                 seed),
               (int) left, (int) top);
        // Round column: lit on the left, falling into shade on the right.
        juce::ColourGradient round (juce::Colour (0x26ffffff), left, 0.0f, juce::Colour (0x90000000), right, 0.0f,
                                    false);
        // For the tower from 20 to 164 these stops fall at x = 56 and about 121: the light is
        // nearly gone after a quarter of the width, and the shade deepens most in the last third.
        round.addColour (0.25, juce::Colour (0x08ffffff));
        round.addColour (0.7, juce::Colour (0x30000000));
        g.setGradientFill (round);
        g.fillRect (body);
    }
    bevel (g, shape, 2.0f, 0.35f, 0.6f);

    // Metal cap and foot.
    const auto texture =
        materials::brushedMetal ((int) body.getWidth(), 24, juce::Colour (0xff9a9ca2), 0.6f, seed + 1U);
    materials::plate (g, { left - 2.0f, top - 4.0f, body.getWidth() + 4.0f, 18.0f }, 6.0f, texture, 3.0f);
    materials::plate (g, { left + 6.0f, bottom - 16.0f, body.getWidth() - 12.0f, 12.0f }, 4.0f, texture, 2.0f);

    // Faceplate with the meter window.
    const juce::Rectangle<float> face (left + 12.0f, 270.0f, body.getWidth() - 24.0f, 812.0f);
    materials::plate (g, face, 9.0f,
                      materials::brushedMetal ((int) face.getWidth(), (int) face.getHeight(), juce::Colour (0xff36373c),
                                               0.8f, seed + 2U),
                      4.0f);
    for (const float y : { face.getY() + 14.0f, face.getBottom() - 14.0f })
        for (const float x : { face.getX() + 14.0f, face.getRight() - 14.0f })
            materials::screw (g, x, y, 10.0f, x * 0.07f + y);

    // The window is larger than the meters by 8 pixels at the sides and 10 above and below. Ticks
    // and labels are placed sideways from this area, but vertically from the meter itself.
    const auto windowArea = rect (meterA).getUnion (rect (meterB)).expanded (8.0f, 10.0f);
    recess (g, windowArea, 6.0f, juce::Colour (0xff040405), 9.0f);
    // Glass over the window: a faint reflection down its left side.
    juce::ColourGradient glass (juce::Colour (0x22ffffff), windowArea.getX(), 0.0f, juce::Colour (0x00ffffff),
                                windowArea.getX() + windowArea.getWidth() * 0.45f, 0.0f, false);
    g.setGradientFill (glass);
    g.fillRoundedRectangle (windowArea.reduced (2.0f), 4.0f);

    // Only the first meter is measured, so both meters of a tower must share the same top and
    // height for the scale to fit them.
    const float meterTop = (float) meterA.y, meterHeight = (float) meterA.height;
    const auto labelFont = sans (13.0f, true, 0.02f);
    for (const auto& m : marks)
    {
        // Level 1 is the meter's top and 0 its bottom; y grows downward, hence the inversion.
        const float y = meterTop + meterHeight * (1.0f - m.level);
        // The tick is 9 wide and keeps 3 pixels clear of the window on either side: it spans -12
        // to -3 on the left and 3 to 12 on the right.
        const float x0 = scaleOnLeft ? windowArea.getX() - 12.0f : windowArea.getRight() + 3.0f;
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillRect (x0, y - 0.75f, 9.0f, 1.5f);
        // On the left the box ends 3 pixels before the tick and its text is set against that end;
        // on the right it starts 1 pixel after the tick. Its height of 16 is centred on y.
        const juce::Rectangle<float> box (scaleOnLeft ? face.getX() + 2.0f : windowArea.getRight() + 13.0f, y - 8.0f,
                                          scaleOnLeft ? windowArea.getX() - 15.0f - face.getX() - 2.0f : 40.0f, 16.0f);
        printed (g, m.label, labelFont, box,
                 scaleOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft,
                 juce::Colours::white.withAlpha (0.62f), 0.0f);
    }
    const auto lr = sans (12.0f, true, 0.05f);
    printed (g, "L", lr, { (float) meterA.x - 4.0f, windowArea.getBottom() + 4.0f, (float) meterA.width + 8.0f, 14.0f },
             juce::Justification::centred, juce::Colours::white.withAlpha (0.55f), 0.0f);
    printed (g, "R", lr, { (float) meterB.x - 4.0f, windowArea.getBottom() + 4.0f, (float) meterB.width + 8.0f, 14.0f },
             juce::Justification::centred, juce::Colours::white.withAlpha (0.55f), 0.0f);
}

// Heights of dB marks on the input meter's scale: five units per 20 dB up to -12 dB, five for
// the 11.9 dB above, out of eleven.
float inputLevel (float db)
{
    // Both branches give 6 units at -12 dB, so the scale has no jump there. For example, -20 dB
    // gives 12 * 5 / 20 + 1 = 4 units, a height of 0.36. At 0 dB the result is about 11.04 units,
    // which the limit below brings back to 1.
    const float units = db > -12.0f ? (db + 12.0f) * 5.0f / 11.9f + 6.0f : (db + 32.0f) * 5.0f / 20.0f + 1.0f;
    return juce::jlimit (0.0f, 1.0f, units / 11.0f);
}

// The output meter is linear in dB from -36 to 0.
float outputLevel (float db)
{
    // -18 dB lies at 0.5; values outside the range stay at the ends.
    return juce::jlimit (0.0f, 1.0f, (db + 36.0f) / 36.0f);
}
} // namespace

// The paint order is room, towers, console, each overlapping the one before.
void makePageBackground (Output& out)
{
    auto image = newImage (W, H, false);
    {
        // The context lives only in this block, so drawing has finished before the image is
        // archived.
        juce::Graphics g (image);
        drawRoom (g);
        const std::vector<Mark> in { { inputLevel (0.0f), "0" },
                                     { inputLevel (-6.0f), "6" },
                                     { inputLevel (-12.0f), "12" },
                                     { inputLevel (-20.0f), "20" },
                                     { inputLevel (-32.0f), "32" } };
        std::vector<Mark> outMarks;
        for (const auto& [db, label] : std::vector<std::pair<float, const char*>> { { 0.0f, "0" },
                                                                                    { -6.0f, "6" },
                                                                                    { -12.0f, "12" },
                                                                                    { -18.0f, "18" },
                                                                                    { -24.0f, "24" },
                                                                                    { -30.0f, "30" },
                                                                                    { -36.0f, "36" } })
            outMarks.push_back ({ outputLevel (db), label });
        tower (g, 20.0f, 164.0f, chromeLayout::meters[0], chromeLayout::meters[1], in, true, 31U);
        // A tower uses its seed and the next two for its textures, so the seeds 31 and 41 keep the
        // two towers' grain apart from each other and from the room's and console's.
        tower (g, 2036.0f, 2180.0f, chromeLayout::meters[2], chromeLayout::meters[3], outMarks, false, 41U);
        drawConsole (g);
    }
    out.archivePng ("revision/pages/BG ALL.png", image);
}
} // namespace art
