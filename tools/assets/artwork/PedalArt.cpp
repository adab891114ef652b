// The ten pedals of the board: each one's layout (knobs, switches, footswitch and lamp), the body
// with its printing drawn around that layout, the sprites and shadows of its controls, its
// shadow on the board and its device description. Every pedal shares the canvas and footswitch
// place of the two pedals kept in the module (Chorus and VOR), so they all line up in the bays.
#include "Artwork.h"
#include "DeviceControlArt.h"
#include "DevicePrinting.h"
#include "DeviceSurface.h"
#include "Materials.h"

#include <cmath>
#include <future>
#include <map>

namespace art
{
namespace
{
using namespace devices;

// The canvas is 421 wide, so its middle is at 210.5. Controls and printing on the centre line use
// that half unit, and it is also the middle of bodyArea: 21 + 379 / 2 = 210.5.
constexpr int W = 421, H = 772;
// The body stands in the bay the board marks for a pedal (378 by 740), with room round it for
// the shadows and glows the unit casts on itself.
const juce::Rectangle<float> bodyArea { 21.0f, 18.0f, 379.0f, 742.0f };
// Both values shape the lit body. The corner also goes to bodyOutline in drawBody and
// drawControls, so the printing's clip and the edge that shadows are kept to follow the same
// curve. Change it here rather than at one of those calls.
constexpr float bodyCorner = 24.0f, bodyFillet = 14.0f;
// Pedals built with footswitchFor take this box; the two table pedals write their own numbers in
// their tables. Moving the footswitch therefore means changing this box, the shadow box in
// footswitchFor and both tables.
const Box footswitchBox { 161.0f, 572.0f, 98.0f, 91.0f };
// The canvas with 48 units added on every side: from -48 to 469 across (421 + 48) and from -48 to
// 820 down (772 + 48). It reaches outside the canvas on purpose, and finishControls leaves it
// alone because it belongs to the device and not to a control.
const Box boardShadow { -48.0f, -48.0f, 517.0f, 868.0f };
// Where every pedal's description places it; the board shifts it into its bay.
constexpr double pageX = 266.0, pageY = 348.0;

// What sets one pedal's finish apart from another's. The pedal functions fill it by position in
// braces, so adding or reordering a field means changing all ten initialisers.
struct Look
{
    // Paint colour, paint kind and seed. The seed is also the base from which makePedals numbers
    // the pedal's knob strips.
    Surface surface;
    juce::Colour ink;  // legends and scales
    // Zero for dark legends and for light ones that need no help. In this set only the black
    // wrinkle pedal uses a lift, 0.12.
    float inkLift;     // the faint light edge under printing on dark paint
    // Used for the lamp's sprite and for the glow that stands in as its shadow, so the two agree.
    juce::Colour lamp; // the on lamp's colour
    // Knob sizes come from this together with the frame size, through knobRadius. The hit area,
    // the printed scale and the shadow all ask that same function, which keeps them fitted to one
    // another.
    KnobLook knob;
};

// A pedal is built in a set order: pedal() gives it a name and look, the controls are filled in,
// the artwork is set, and finishControls runs last. The artwork receives the pedal as an argument
// and captures nothing, so it still works after the Pedal has been returned and copied into the
// list in makePedals. drawBody calls it without a check, so it must be set.
struct Pedal
{
    Device device;
    Look look;
    // Printing that makes the pedal itself: its name, maker and decoration.
    std::function<void (juce::Graphics&, const Pedal&)> artwork;
};

// Centres are easier to line up than corners, so layouts are written as centre and size and turned
// into boxes here.
Box squareAt (float cx, float cy, float size)
{
    return Box::around ({ cx, cy }, size);
}

// A knob whose frame is `size` square, centred at (cx, cy), with its film strip by size.
Control knob (const Pedal& p, const char* name, const char* parameter, float cx, float cy, float size,
              const char* legend)
{
    // Reads the device's name and the knob look from p, so p must already have come from pedal().
    // That is why the controls are listed after that call.
    Control c;
    c.name = name;
    c.kind = Kind::knob;
    c.bounds = squareAt (cx, cy, size);
    c.parameter = parameter;
    // The name carries the pedal and the size, so equal knobs share a strip: DRIVE and LEVEL on
    // SCREAM are both 150 wide and both use shared/SCREAM_150.png. The size is cut to a whole
    // number, so two sizes that differ only in their fraction would land on one file.
    c.sprite = "shared/" + p.device.name + "_" + juce::String ((int) size) + ".png";
    c.frames = knobFrames;
    c.columns = knobColumns;
    // The frame is larger than the knob, since it leaves room for the scale. What follows is
    // measured from the knob's own radius and not from the frame.
    const float r = knobRadius (p.look.knob, size);
    // A square 2.3 radii wide, 15 per cent more than the knob's diameter. The empty part of the
    // frame stays out of the hit area, so neighbouring frames may touch or overlap.
    c.hitBounds = squareAt (cx, cy, r * 2.3f);
    // Moved right by 0.12 and down by 0.3 of the radius, the way the shadow falls, and 3.6 radii
    // wide to leave room for its soft edge. finishControls later rounds and clips this box.
    c.shadowBounds = squareAt (cx + r * 0.12f, cy + r * 0.3f, r * 3.6f);
    c.legend = legend;
    c.legendSide = Legend::below;
    return c;
}

// The legend is the name printed under the switch, while the parameter is what the switch works.
// They need not look alike: FOCUS on SCREAM works p1Mode.
Control toggleAt (const char* name, const char* parameter, float cx, float cy, const char* legend)
{
    Control c;
    c.name = name;
    c.kind = Kind::toggle;
    c.bounds = squareAt (cx, cy, 84.0f);
    // Cuts the 84 unit square down to 50 wide without moving its centre, as 17 + 50 + 17 = 84.
    // With cx at 329 the square starts at 287, the box at 304, and its middle is still 329.
    c.bounds.x += 17.0f;
    c.bounds.w = 50.0f;
    c.parameter = parameter;
    c.frames = 2;
    // Reaches 20 units out on both sides, 14 above and 26 below (124 - 84 - 14), so there is more
    // room underneath, where the shadow falls.
    c.shadowBounds = { c.bounds.x - 20.0f, c.bounds.y - 14.0f, 90.0f, 124.0f };
    c.shadowFrames = 2;
    c.legend = legend;
    c.legendSide = Legend::below;
    return c;
}

// The lamp is given the same parameter as the footswitch on all ten pedals, so the two show one
// state.
Control footswitchFor (const char* parameter)
{
    Control c;
    c.name = "Footswitch";
    c.kind = Kind::footswitch;
    c.bounds = footswitchBox;
    c.parameter = parameter;
    c.frames = 2;
    // Written out in canvas units and not worked out from footswitchBox: 55 units beyond it at the
    // left, right and top, and 47 below. The two must be moved together.
    c.shadowBounds = { 106.0f, 517.0f, 208.0f, 193.0f };
    c.shadowFrames = 2;
    return c;
}

Control lampAt (const char* parameter, float cx, float cy)
{
    Control c;
    c.name = "LED";
    c.kind = Kind::led;
    // Rounding puts the sprite on whole units. A lamp at (102.5, 620) gets exactly x 75 and y 592,
    // the place of the LED in the Chorus table; one at x 88 works out at 60.5 and goes to 61.
    c.bounds = { std::round (cx - 27.5f), std::round (cy - 28.0f), 55.0f, 56.0f };
    c.parameter = parameter;
    c.frames = 2;
    // The margin is wide, about 54 units all round, because this box holds the lamp's glow and not
    // just a contact shadow. For the lamp at (102.5, 620) it gives 21, 537, 164, 166, again as in
    // the Chorus table.
    c.shadowBounds = { c.bounds.x - 54.0f, c.bounds.y - 55.0f, 164.0f, 166.0f };
    c.shadowFrames = 2;
    return c;
}

// Sets what the pedals have in common and leaves the controls and artwork empty. fromTable later
// replaces the page position for the two table pedals; the size stays as set here.
Pedal pedal (const char* name, const Look& look)
{
    Pedal p;
    p.device.name = name;
    p.device.canvasWidth = W;
    p.device.canvasHeight = H;
    p.device.page[0] = pageX;
    p.device.page[1] = pageY;
    p.device.page[2] = W;
    p.device.page[3] = H;
    p.device.pedalShadow = boardShadow;
    p.look = look;
    return p;
}

// Sprites of the controls that are not knobs live in the pedal's own folder; shadows stand on
// whole units and inside the canvas.
void finishControls (Pedal& p)
{
    // Run this once the list of controls is complete, since a control added afterwards would keep
    // its raw shadow box and, unless it is a knob, have no sprite name.
    for (auto& c : p.device.controls)
    {
        // Knobs already have their shared strip from knob() or fromTable, and it must not be
        // overwritten.
        if (c.kind != Kind::knob)
            c.sprite = p.device.controlSprite (c);
        auto& s = c.shadowBounds;
        // Grows the box outwards to whole units first and then cuts it to the canvas. The lamp of
        // Merciless_Drive, centred at y 54, has a glow box from -29 to 137; after this it runs
        // from 0 to 137. drawControls works from the cut box, so image and description match.
        const auto r = s.rect().getSmallestIntegerContainer().getIntersection ({ 0, 0, W, H }).toFloat();
        s = { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }
}

// The radius comes from the frame's width in the same way as in knob(), so the scale sits round
// the knob as it is drawn in the strip.
void knobScale (juce::Graphics& g, const Pedal& p, const Control& c)
{
    printKnobScale (g, c, knobRadius (p.look.knob, c.bounds.w), p.look.ink, p.look.inkLift);
}

void toggleLegend (juce::Graphics& g, const Pedal& p, const Control& c)
{
    // ON stands above the switch and the pedal's own word below it, both centred on the box and
    // placed from its edges, so they follow if the switch is moved.
    const auto centre = c.bounds.centre();
    const auto small = sans (12.0f, true, 0.12f);
    centredText (g, "ON", small, { centre.x, c.bounds.y - 4.0f }, p.look.ink.withMultipliedAlpha (0.85f),
                 p.look.inkLift);
    centredText (g, c.legend, sans (16.0f, true, 0.1f), { centre.x, c.bounds.y + c.bounds.h + 12.0f }, p.look.ink,
                 p.look.inkLift);
}

// The sockets' names along the top edge: the signal comes in on the right and leaves on the left.
void jackLegends (juce::Graphics& g, const Pedal& p)
{
    const auto f = sans (11.0f, true, 0.16f);
    const auto colour = p.look.ink.withMultipliedAlpha (0.75f);
    printed (g, "OUTPUT", f, { 48.0f, 26.0f, 80.0f, 14.0f }, juce::Justification::centredLeft, colour, p.look.inkLift);
    printed (g, "INPUT", f, { (float) W - 128.0f, 26.0f, 80.0f, 14.0f }, juce::Justification::centredRight, colour,
             p.look.inkLift);
    // Both arrows use the same triangle with its tip at x - 4, so both point left, along the path
    // from input to output. The right one stands at 380, the mirror of 41.
    for (const float x : { 41.0f, (float) W - 41.0f })
    {
        juce::Path arrow;
        arrow.addTriangle (x - 4.0f, 33.0f, x + 3.0f, 29.0f, x + 3.0f, 37.0f);
        ink (g, arrow, colour, p.look.inkLift);
    }
}

juce::Image drawBody (const Pedal& p)
{
    // The bare lit body comes first, and everything printed goes on top of it.
    auto image = litBody (W, H, bodyArea, bodyCorner, bodyFillet, p.look.surface);
    juce::Graphics g (image);
    // Printing is cut to the body's edge, so artwork may run past it. The shard on CHAOS does: it
    // spans 18 to 402 while the body spans 21 to 400. Without the clip it would paint on the clear
    // margin.
    g.reduceClipRegion (bodyOutline (bodyArea, bodyCorner));
    // Artwork goes under the legends and scales, so a decoration that strays near a knob cannot
    // cover its scale.
    p.artwork (g, p);
    jackLegends (g, p);
    // Lamps, footswitches and slides get no printing here. A pedal with slides prints their
    // positions in its own artwork, as chorus() does.
    for (const auto& c : p.device.controls)
    {
        if (c.kind == Kind::knob)
            knobScale (g, p, c);
        else if (c.kind == Kind::toggle)
            toggleLegend (g, p, c);
    }
    return image;
}

//==============================================================================
// Decorations shared by several pedals.
void screwsAtCorners (juce::Graphics& g, float inset)
{
    // The last argument is made from the position, so the four screws differ from one another yet
    // come out the same on every run.
    for (const float x : { bodyArea.getX() + inset, bodyArea.getRight() - inset })
        for (const float y : { bodyArea.getY() + inset, bodyArea.getBottom() - inset })
            materials::screw (g, x, y, 14.0f, x * 0.021f + y * 0.013f);
}

void maker (juce::Graphics& g, const Pedal& p, const juce::String& name, float y)
{
    centredText (g, name, sans (14.0f, true, 0.45f), { (float) W * 0.5f, y }, p.look.ink.withMultipliedAlpha (0.9f),
                 p.look.inkLift);
}

//==============================================================================
// The pedals. Knob frames leave room round each knob for its scale and legend.

Pedal scream()
{
    Look look { { juce::Colour (0xff1e8a4f), Paint::metallic, 101U },
                juce::Colour (0xfff3ecd6),
                0.0f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::dome, juce::Colour (0xff1b1b1c), juce::Colour (0xff262628),
                  juce::Colour (0xfff5f1e6), 0.3f, 30 } };
    auto p = pedal ("SCREAM", look);
    // Each knob's frame size picks its strip. These four knobs need three strips: 150 for DRIVE
    // and LEVEL, 120 for TONE and 104 for MIX.
    p.device.controls = { knob (p, "DRIVE", "p1Drive", 110.0f, 140.0f, 150.0f, "DRIVE"),
                          knob (p, "LEVEL", "p1Level", 311.0f, 140.0f, 150.0f, "LEVEL"),
                          knob (p, "TONE", "p1Tone", 210.5f, 268.0f, 120.0f, "TONE"),
                          knob (p, "MIX", "p1Mix", 92.0f, 352.0f, 104.0f, "MIX"),
                          toggleAt ("FOCUS", "p1Mode", 329.0f, 346.0f, "FOCUS"),
                          lampAt ("p1On", 210.5f, 72.0f),
                          footswitchFor ("p1On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // A slanted cream plate carries the name.
        const juce::Rectangle<float> plate (34.0f, 438.0f, 353.0f, 92.0f);
        juce::Path shape;
        shape.addRoundedRectangle (plate, 10.0f);
        // The shear lowers or lifts a point by 0.05 of its x, and the shift of 10.5 cancels that
        // at the middle (210.5 * 0.05 is about 10.5). The plate therefore tilts about its centre:
        // its left end drops by 8.8 and its right end rises by about 8.9.
        shape.applyTransform (juce::AffineTransform::shear (0.0f, -0.05f).translated (0.0f, 10.5f));
        g.setColour (juce::Colour (0xfff1ead4));
        g.fillPath (shape);
        g.setColour (juce::Colour (0xff0f4a2a));
        g.strokePath (shape, juce::PathStrokeType (3.0f));
        auto name =
            word ("SCREAM", sans (66.0f, true, 0.02f), plate.getCentre().translated (0.0f, -4.0f), 1.05f, -0.18f);
        // The same transform as the plate's, so the letters keep parallel to its edges. Change
        // both together.
        name.applyTransform (juce::AffineTransform::shear (0.0f, -0.05f).translated (0.0f, 10.5f));
        g.setColour (juce::Colour (0xff11502e));
        g.fillPath (name);
        centredText (g, "OVERDRIVE", sans (15.0f, true, 0.5f), { (float) W * 0.5f, 548.0f }, pd.look.ink, 0.0f);
        maker (g, pd, "KAV", 418.0f);
    };
    finishControls (p);
    return p;
}

Pedal snarl()
{
    Look look { { juce::Colour (0xffefc419), Paint::gloss, 202U },
                juce::Colour (0xff141310),
                0.0f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::dome, juce::Colour (0xff151516), juce::Colour (0xff1f1f21),
                  juce::Colour (0xffffffff), 0.3f, 26 } };
    auto p = pedal ("SNARL", look);
    p.device.controls = { knob (p, "LEVEL", "p2Level", 88.0f, 150.0f, 130.0f, "LEVEL"),
                          knob (p, "DIST", "p2Dist", 210.5f, 120.0f, 150.0f, "DIST"),
                          knob (p, "TONE", "p2Tone", 333.0f, 150.0f, 130.0f, "TONE"),
                          knob (p, "MIX", "p2Mix", 210.5f, 300.0f, 110.0f, "MIX"),
                          toggleAt ("ORANGE", "p2Mode", 333.0f, 300.0f, "ORANGE"),
                          lampAt ("p2On", 88.0f, 300.0f),
                          footswitchFor ("p2On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // A row of teeth bared over the name.
        juce::Path teeth;
        const float top = 408.0f, x0 = 40.0f, x1 = (float) W - 40.0f;
        teeth.startNewSubPath (x0, top);
        // The span from 40 to 381 is 341 units, so each of the 11 teeth is 31 wide. The first has
        // its tip at 55.5 and returns to the gum line at 71.
        const int n = 11;
        for (int i = 0; i < n; ++i)
        {
            const float xa = x0 + (x1 - x0) * ((float) i + 0.5f) / (float) n;
            const float xb = x0 + (x1 - x0) * (float) (i + 1) / (float) n;
            // Even teeth are 26 deep and odd ones 18. As the count is odd, the row begins and ends
            // with a long tooth.
            teeth.lineTo (xa, top + (i % 2 == 0 ? 26.0f : 18.0f));
            teeth.lineTo (xb, top);
        }
        // The last tooth ends on the gum line, so closing the path draws the straight upper edge
        // back to the start.
        teeth.closeSubPath();
        ink (g, teeth, pd.look.ink, 0.0f);
        auto name = word ("SNARL", sans (92.0f, true, -0.02f), { (float) W * 0.5f, 482.0f }, 1.0f, -0.12f);
        g.setColour (pd.look.ink);
        g.fillPath (name);
        // The pedal's own paint colour, repeated as a number. The outline sits 2 units up and to
        // the left over the filled letters and looks like bare paint showing through, so it should
        // change along with the surface colour above.
        g.setColour (juce::Colour (0xffefc419));
        g.strokePath (name, juce::PathStrokeType (1.5f), juce::AffineTransform::translation (-2.0f, -2.0f));
        centredText (g, "DISTORTION", sans (17.0f, true, 0.55f), { (float) W * 0.5f, 540.0f }, pd.look.ink, 0.0f);
        maker (g, pd, "KAV", 378.0f);
    };
    finishControls (p);
    return p;
}

Pedal hyper()
{
    Look look { { juce::Colour (0xffe2671c), Paint::hammertone, 303U },
                juce::Colour (0xff1b0f07),
                0.0f,
                juce::Colour (0xffffa12a),
                { KnobLook::Style::dome, juce::Colour (0xffe8dcc0), juce::Colour (0xfff0e6cf),
                  juce::Colour (0xff1a120b), 0.3f, 24 } };
    auto p = pedal ("HYPER", look);
    p.device.controls = { knob (p, "TONE", "p3Tone", 88.0f, 108.0f, 124.0f, "TONE"),
                          knob (p, "FUZZ", "p3Fuzz", 210.5f, 196.0f, 176.0f, "FUZZ"),
                          knob (p, "BURN", "p3Burn", 333.0f, 108.0f, 124.0f, "BURN"),
                          knob (p, "MIX", "p3Mix", 88.0f, 332.0f, 104.0f, "MIX"),
                          toggleAt ("SQUARE", "p3Mode", 333.0f, 326.0f, "SQUARE"),
                          lampAt ("p3On", 102.5f, 620.0f),
                          footswitchFor ("p3On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // Speed lines trail the name.
        for (int i = 0; i < 4; ++i)
        {
            const float y = 452.0f + (float) i * 15.0f;
            juce::Path streak;
            streak.addRoundedRectangle (26.0f, y, 60.0f + (float) i * 14.0f, 6.0f, 3.0f);
            streak.addRoundedRectangle ((float) W - 26.0f - 60.0f - (float) i * 14.0f, y, 60.0f + (float) i * 14.0f,
                                        6.0f, 3.0f);
            ink (g, streak, pd.look.ink.withMultipliedAlpha (0.85f), 0.0f);
        }
        auto name = word ("HYPER", sans (70.0f, true, 0.04f), { (float) W * 0.5f, 470.0f }, 1.25f, -0.25f);
        g.setColour (juce::Colour (0xfff3e4c4));
        // The outline goes down before the fill. The fill then hides its inner half, leaving about
        // 3.5 units of cream round the letters without thinning them.
        g.strokePath (name, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (pd.look.ink);
        g.fillPath (name);
        auto fuzz = word ("FUZZ", sans (34.0f, true, 0.5f), { (float) W * 0.5f, 532.0f }, 1.0f, -0.25f);
        g.setColour (pd.look.ink);
        // Outline without fill, so the paint shows through these letters.
        g.strokePath (fuzz, juce::PathStrokeType (2.0f));
    };
    finishControls (p);
    return p;
}

Pedal chaos()
{
    Look look { { juce::Colour (0xffb5121a), Paint::metallic, 404U },
                juce::Colour (0xff0c0c0d),
                0.0f,
                juce::Colour (0xffff3a22),
                { KnobLook::Style::dome, juce::Colour (0xff121213), juce::Colour (0xff19191b),
                  juce::Colour (0xffff3b2b), 0.3f, 34 } };
    auto p = pedal ("CHAOS", look);
    p.device.controls = { knob (p, "LOW", "p4Low", 84.0f, 130.0f, 116.0f, "LOW"),
                          knob (p, "NUKE", "p4Dist", 210.5f, 116.0f, 158.0f, "NUKE"),
                          knob (p, "HIGH", "p4High", 337.0f, 130.0f, 116.0f, "HIGH"),
                          knob (p, "LEVEL", "p4Level", 98.0f, 300.0f, 116.0f, "LEVEL"),
                          knob (p, "MIX", "p4Mix", 323.0f, 300.0f, 116.0f, "MIX"),
                          toggleAt ("CRUSH", "p4Mode", 210.5f, 292.0f, "CRUSH"),
                          lampAt ("p4On", 102.5f, 620.0f),
                          footswitchFor ("p4On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // A black shard behind the name, cracked across.
        juce::Path shard;
        shard.startNewSubPath (18.0f, 428.0f);
        shard.lineTo (402.0f, 404.0f);
        shard.lineTo (390.0f, 520.0f);
        shard.lineTo (250.0f, 506.0f);
        shard.lineTo (214.0f, 540.0f);
        shard.lineTo (180.0f, 508.0f);
        shard.lineTo (30.0f, 528.0f);
        shard.closeSubPath();
        ink (g, shard, pd.look.ink, 0.0f);
        auto name = word ("CHAOS", sans (84.0f, true, -0.03f), { (float) W * 0.5f, 466.0f }, 1.0f, -0.2f);
        g.setColour (juce::Colour (0xffe8e8ea));
        g.fillPath (name);
        juce::Path crack;
        crack.startNewSubPath (60.0f, 470.0f);
        crack.lineTo (140.0f, 452.0f);
        crack.lineTo (196.0f, 480.0f);
        crack.lineTo (268.0f, 446.0f);
        crack.lineTo (370.0f, 472.0f);
        // The crack has the same colour as the shard, so it shows where it crosses the pale
        // letters and vanishes between them. It has to be drawn after the name to look like a
        // break in it.
        g.setColour (pd.look.ink);
        g.strokePath (crack, juce::PathStrokeType (3.0f));
        centredText (g, "METAL DISTORTION", sans (14.0f, true, 0.42f), { (float) W * 0.5f, 555.0f }, pd.look.ink, 0.0f);
    };
    finishControls (p);
    return p;
}

// A plate of 156 by 30 centred on c. It is built up from the back: shadow, metal, coloured face,
// lettering.
void pelkBadge (juce::Graphics& g, juce::Point<float> c, juce::Colour fill, juce::Colour text)
{
    const juce::Rectangle<float> r (c.x - 78.0f, c.y - 15.0f, 156.0f, 30.0f);
    juce::Path p;
    p.addRoundedRectangle (r, 4.0f);
    softShadow (g, p, 3.0f, shadowOffset (2.0f), 0.6f);
    // Both ends of the gradient have the same x, so the shade changes from top to bottom alone.
    juce::ColourGradient metal (juce::Colour (0xffeceef1), r.getX(), r.getY(), juce::Colour (0xff74777e), r.getX(),
                                r.getBottom(), false);
    g.setGradientFill (metal);
    g.fillPath (p);
    g.setColour (fill);
    // The face is 3 units smaller on each side, and the metal left uncovered makes the rim.
    g.fillRoundedRectangle (r.reduced (3.0f), 2.5f);
    printed (g, "PELK AUDIO", sans (15.0f, true, 0.38f), r.reduced (3.0f), juce::Justification::centred, text, 0.0f);
}

Pedal mercilessDrive()
{
    Look look { { juce::Colour (0xff1a1a1b), Paint::wrinkle, 505U },
                juce::Colour (0xffe3261d),
                0.12f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::skirted, juce::Colour (0xff111112), juce::Colour (0xffd4d6da),
                  juce::Colour (0xfff2f2f2), 0.32f, 36 } };
    auto p = pedal ("Merciless_Drive", look);
    // Three knobs of one size, so the whole row is served by a single strip.
    p.device.controls = { knob (p, "DRIVE", "p5Drive", 88.0f, 146.0f, 128.0f, "DRIVE"),
                          knob (p, "TONE", "p5Tone", 210.5f, 146.0f, 128.0f, "TONE"),
                          knob (p, "LEVEL", "p5Level", 333.0f, 146.0f, 128.0f, "LEVEL"), lampAt ("p5On", 210.5f, 54.0f),
                          footswitchFor ("p5On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        screwsAtCorners (g, 17.0f);
        // A red rule above and below the name, and the name in tall condensed capitals.
        for (const float y : { 298.0f, 454.0f })
        {
            juce::Path rule;
            rule.addRectangle (40.0f, y, (float) W - 80.0f, 3.0f);
            ink (g, rule, pd.look.ink, 0.0f);
        }
        auto name = word ("MERCILESS", sans (74.0f, true, 0.0f), { (float) W * 0.5f, 352.0f }, 0.62f, 0.0f);
        // The name is printed in the ink with the same 0.12 lift as the Look holds, written again
        // as a number. The rules above take no lift.
        ink (g, name, pd.look.ink, 0.12f);
        auto drive = word ("DRIVE", sans (40.0f, true, 0.35f), { (float) W * 0.5f, 418.0f }, 1.0f, 0.0f);
        g.setColour (juce::Colour (0xfff0eeea));
        g.strokePath (drive, juce::PathStrokeType (1.8f));
        pelkBadge (g, { (float) W * 0.5f, 716.0f }, juce::Colour (0xff121213), juce::Colour (0xffe3261d));
    };
    finishControls (p);
    return p;
}

Pedal mercilessOdx()
{
    Look look { { juce::Colour (0xffc8cbd0), Paint::brushed, 606U },
                juce::Colour (0xff121214),
                0.0f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::skirted, juce::Colour (0xff131314), juce::Colour (0xffd9dbdf),
                  juce::Colour (0xffff4a3a), 0.32f, 36 } };
    auto p = pedal ("MERCILESS_ODX", look);
    p.device.controls = { knob (p, "DRIVE", "p6Drive", 88.0f, 146.0f, 128.0f, "DRIVE"),
                          knob (p, "TONE", "p6Tone", 210.5f, 146.0f, 128.0f, "TONE"),
                          knob (p, "LEVEL", "p6Level", 333.0f, 146.0f, 128.0f, "LEVEL"),
                          knob (p, "100HZ", "p6Bass", 96.0f, 296.0f, 104.0f, "100 Hz"),
                          toggleAt ("PUSH", "p6Push", 325.0f, 290.0f, "PUSH"),
                          lampAt ("p6On", 210.5f, 54.0f),
                          footswitchFor ("p6On") };
    // The pedal argument has no name because the colours are all given here: most of the printing
    // sits on a black panel, where the pedal's dark ink would not show.
    p.artwork = [] (juce::Graphics& g, const Pedal&)
    {
        screwsAtCorners (g, 17.0f);
        juce::Path panel;
        panel.addRoundedRectangle (30.0f, 396.0f, (float) W - 60.0f, 140.0f, 8.0f);
        g.setColour (juce::Colour (0xff141416));
        g.fillPath (panel);
        // Drawn after the panel's fill and before the letters, so the panel looks sunk while the
        // letters stay unshaded.
        innerShadow (g, panel, 5.0f, 0.5f);
        auto name = word ("OD-X", sans (86.0f, true, 0.02f), { (float) W * 0.5f - 4.0f, 482.0f }, 1.1f, -0.1f);
        g.setColour (juce::Colour (0xffeeeeef));
        g.fillPath (name);
        // The X in red.
        auto x = word ("X", sans (86.0f, true, 0.0f), { name.getBounds().getRight() - 31.0f, 482.0f }, 1.1f, -0.1f);
        g.setColour (juce::Colour (0xffe0261d));
        g.fillPath (x);
        centredText (g, "MERCILESS", sans (18.0f, true, 0.6f), { (float) W * 0.5f, 420.0f }, juce::Colour (0xffe0261d),
                     0.0f);
        pelkBadge (g, { (float) W * 0.5f, 716.0f }, juce::Colour (0xff141416), juce::Colour (0xffeeeeef));
    };
    finishControls (p);
    return p;
}

Pedal swole()
{
    Look look { { juce::Colour (0xff6b7d27), Paint::pebble, 707U },
                juce::Colour (0xfff1e7c6),
                0.0f,
                juce::Colour (0xff52ff3a),
                { KnobLook::Style::dome, juce::Colour (0xff141414), juce::Colour (0xff1d1d1e),
                  juce::Colour (0xfff1e7c6), 0.3f, 28 } };
    auto p = pedal ("SWOLE", look);
    p.device.controls = { knob (p, "LOUDNESS", "p7Loudness", 88.0f, 136.0f, 128.0f, "LOUDNESS"),
                          knob (p, "FILTER", "p7Filter", 210.5f, 136.0f, 128.0f, "FILTER"),
                          knob (p, "SUSTAIN", "p7Sustain", 333.0f, 136.0f, 128.0f, "SUSTAIN"),
                          knob (p, "MIX", "p7Mix", 210.5f, 308.0f, 108.0f, "MIX"),
                          toggleAt ("CRUNCH", "p7Crunch", 88.0f, 300.0f, "CRUNCH"),
                          toggleAt ("SCOOP", "p7Scoop", 333.0f, 300.0f, "SCOOP"),
                          lampAt ("p7On", 102.5f, 620.0f),
                          footswitchFor ("p7On") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // Swollen letters: a fat round outline under the name.
        auto name = word ("SWOLE", sans (84.0f, true, 0.04f), { (float) W * 0.5f, 462.0f }, 1.05f, 0.0f);
        juce::Path fat;
        // A stroke 22 wide reaches 11 units outside the letters and 11 inside.
        juce::PathStrokeType (22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (fat, name);
        // Adding the letters fills what the stroke leaves open in their thick parts, so the
        // backing is one solid shape.
        fat.addPath (name);
        // The stroke and the letters overlap. Under the even-odd rule those overlaps would turn
        // into holes.
        fat.setUsingNonZeroWinding (true);
        softShadow (g, fat, 6.0f, shadowOffset (3.0f), 0.45f);
        g.setColour (juce::Colour (0xff3b1f3c));
        g.fillPath (fat);
        // The gradient is fixed to canvas heights, 420 to 505, round the name's centre at 462. If
        // the name moves, these must move with it.
        juce::ColourGradient cream (juce::Colour (0xfffff6dc), 0.0f, 420.0f, juce::Colour (0xffd9c99c), 0.0f, 505.0f,
                                    false);
        g.setGradientFill (cream);
        g.fillPath (name);
        centredText (g, "PICKLE FUZZ", sans (17.0f, true, 0.5f), { (float) W * 0.5f, 542.0f }, pd.look.ink, 0.0f);
        // A pickle: a long bent body with warts along it, over the name.
        juce::Path pickle;
        // Runs to 72 inclusive, so the last point falls on the first and the outline meets itself.
        for (int i = 0; i <= 72; ++i)
        {
            const float a = 2.0f * pi * (float) i / 72.0f;
            // Nine bumps round the outline, each swelling or shrinking it by up to 5 per cent.
            const float wart = 1.0f + 0.05f * std::sin (a * 9.0f);
            const float x = std::cos (a) * 52.0f * wart, y = std::sin (a) * 17.0f * wart;
            // Bent like a banana: the middle sags.
            const float bend = 8.0f * (1.0f - (x / 52.0f) * (x / 52.0f));
            if (i == 0)
                pickle.startNewSubPath (x, y + bend);
            else
                pickle.lineTo (x, y + bend);
        }
        pickle.closeSubPath();
        // The outline was built round the origin, so turning it first and then moving it tilts it
        // in place. In the other order it would swing round the canvas corner.
        pickle.applyTransform (juce::AffineTransform::rotation (-0.18f).translated (210.5f, 384.0f));
        softShadow (g, pickle, 4.0f, shadowOffset (3.0f), 0.5f);
        g.setColour (juce::Colour (0xff3b1f3c));
        // Stroked before the skin is filled, so the skin covers the inner half and 3 units of dark
        // edge remain.
        g.strokePath (pickle, juce::PathStrokeType (6.0f));
        // Taken after the turn and the move, so these are canvas positions. The skin's shading,
        // the warts and the shine are all placed from this box.
        const auto pb = pickle.getBounds();
        juce::ColourGradient skin (juce::Colour (0xffb4cc55), pb.getX(), pb.getY(), juce::Colour (0xff4f6a1c),
                                   pb.getX(), pb.getBottom(), false);
        g.setGradientFill (skin);
        g.fillPath (pickle);
        for (int i = 0; i < 11; ++i)
        {
            // Spreads the warts evenly at the middles of 11 equal steps, kept 14 units in from
            // both ends of the box.
            const float t = ((float) i + 0.5f) / 11.0f;
            const float x = pb.getX() + 14.0f + t * (pb.getWidth() - 28.0f);
            // Alternates between the upper and lower half, with a small shift from hash01. Its
            // arguments are i and constants and no running random source, so the pickle looks the
            // same on each run.
            const float y = pb.getCentreY() + (i % 2 == 0 ? -5.0f : 5.0f) + 6.0f * hash01 (i, 1, 7U) - 3.0f;
            g.setColour (juce::Colour (0x603b1f3c));
            // The dark spot is a little larger than the light one drawn next and sits lower, so a
            // crescent of it stays visible below and to the right and the wart looks raised.
            g.fillEllipse (x - 2.4f, y - 1.2f, 5.0f, 5.0f);
            g.setColour (juce::Colour (0xffd9ea8c));
            g.fillEllipse (x - 2.5f, y - 2.5f, 4.0f, 4.0f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillEllipse (pb.getX() + 22.0f, pb.getY() + 6.0f, 30.0f, 6.0f);
    };
    finishControls (p);
    return p;
}

Pedal zivIrod()
{
    Look look { { juce::Colour (0xffcaa75e), Paint::brushed, 808U },
                juce::Colour (0xff17110a),
                0.0f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::chicken, juce::Colour (0xff34302c), juce::Colour (0xff34302c),
                  juce::Colour (0xfff6f1e4), 0.36f, 24 } };
    auto p = pedal ("ZIV_IROD", look);
    // Two knobs of 116 and one of 150, so this pedal needs two strips.
    p.device.controls = { knob (p, "TREBLE", "zivIrodTreble", 88.0f, 172.0f, 116.0f, "TREBLE"),
                          knob (p, "GAIN", "zivIrodGain", 210.5f, 124.0f, 150.0f, "GAIN"),
                          knob (p, "OUTPUT", "zivIrodOutput", 333.0f, 172.0f, 116.0f, "OUTPUT"),
                          lampAt ("zivIrodOn", 210.5f, 276.0f), footswitchFor ("zivIrodOn") };
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // An engraved medallion: rings of dots round an eight-pointed star.
        const juce::Point<float> c ((float) W * 0.5f, 398.0f);
        g.setColour (pd.look.ink);
        g.drawEllipse (c.x - 58.0f, c.y - 58.0f, 116.0f, 116.0f, 2.5f);
        g.drawEllipse (c.x - 50.0f, c.y - 50.0f, 100.0f, 100.0f, 1.2f);
        for (int i = 0; i < 36; ++i)
        {
            // One dot every 10 degrees on a circle of radius 54, midway between the rings at 58
            // and 50. The 1.4 taken off is half a dot's width, which centres the dot on the
            // circle.
            const float a = 2.0f * pi * (float) i / 36.0f;
            g.fillEllipse (c.x + std::cos (a) * 54.0f - 1.4f, c.y + std::sin (a) * 54.0f - 1.4f, 2.8f, 2.8f);
        }
        juce::Path star;
        star.addStar (c, 8, 12.0f, 40.0f, 0.0f);
        g.fillPath (star);
        // The paint's base colour again, so the disc looks like a hole through the star to the
        // metal. It must follow the surface colour.
        g.setColour (juce::Colour (0xffcaa75e));
        g.fillEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f);
        centredText (g, "ZIV IROD", sans (44.0f, true, 0.32f), { (float) W * 0.5f, 496.0f }, pd.look.ink, 0.0f);
        centredText (g, "CIRCUIT OVERDRIVE", sans (13.0f, true, 0.45f), { (float) W * 0.5f, 534.0f }, pd.look.ink,
                     0.0f);
    };
    finishControls (p);
    return p;
}

//==============================================================================
// The two pedals kept in the module: their layouts are fixed tables.

Control tableControl (const char* name, Kind kind, Box bounds, const char* parameter, Box shadow, int shadowFrames)
{
    // The boxes are taken as given, with no centre or radius worked out, and no hit box is set.
    // The sprite is still empty here: fromTable names it for knobs and finishControls for the
    // rest.
    Control c;
    c.name = name;
    c.kind = kind;
    c.bounds = bounds;
    c.parameter = parameter;
    // Knobs take the full film strip in several columns; the other kinds have two frames in a
    // single column.
    c.frames = kind == Kind::knob ? knobFrames : 2;
    c.columns = kind == Kind::knob ? knobColumns : 1;
    c.shadowBounds = shadow;
    c.shadowFrames = shadowFrames;
    return c;
}

// A pedal kept in the module: its place on the page and its controls from the fixed table, its
// knobs on one shared strip with their names as legends.
void fromTable (Pedal& p, double pageX, const char* strip, std::vector<Control> controls)
{
    p.device.inFile = true;
    // This pageX is the argument, which hides the constant of the same name. It replaces the
    // position that pedal() wrote, and the two table pedals end up 418 units apart.
    p.device.page[0] = pageX;
    p.device.page[1] = 347.93531353135313;
    p.device.controls = std::move (controls);
    for (auto& c : p.device.controls)
        if (c.kind == Kind::knob)
        {
            c.sprite = strip;
            // The control's name is what gets printed under the knob, so a knob renamed in the
            // table changes the artwork as well.
            c.legend = c.name;
            c.legendSide = Legend::below;
        }
}

Pedal vor()
{
    Look look { { juce::Colour (0xff3c2b86), Paint::metallic, 909U },
                juce::Colour (0xfff4f1fb),
                0.0f,
                juce::Colour (0xff6f9bff),
                { KnobLook::Style::dome, juce::Colour (0xffe9e7e1), juce::Colour (0xfff2f0ea),
                  juce::Colour (0xff23184a), 0.31f, 30 } };
    auto p = pedal ("VOR", look);
    // All four knobs share one strip, so they must keep one frame size, here 186: stripsOf keeps
    // the width of the first knob it meets and draws the strip for that alone.
    fromTable (
        p, 265.8778877887789, "shared/VOR.png",
        {
            tableControl ("SUB OCTAVE", Kind::knob, { 26, 50, 186, 186 }, "p9Sub", { 40, 52, 227, 239 }, 1),
            tableControl ("OCTAVE UP", Kind::knob, { 210, 50, 186, 186 }, "p9Up", { 155, 51, 243, 240 }, 1),
            tableControl ("DRY", Kind::knob, { 26, 225, 186, 186 }, "p9Dry", { 40, 206, 227, 260 }, 1),
            tableControl ("TONE", Kind::knob, { 210, 225, 186, 186 }, "p9Tone", { 187, 170, 211, 296 }, 1),
            tableControl ("LED", Kind::led, { 183, 205, 55, 56 }, "p9On", { 128, 210, 165, 78 }, 2),
            tableControl ("Footswitch", Kind::footswitch, { 161, 572, 99, 91 }, "p9On", { 106, 521, 209, 187 }, 2),
        });
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // Three waves an octave apart, either side of the name.
        const float y0 = 470.0f;
        auto name = word ("VOR", sans (90.0f, true, 0.1f), { (float) W * 0.5f, 470.0f }, 1.0f, 0.0f);
        {
            // The clip below must end with this block. Were it still in force, the name itself,
            // drawn afterwards in the same place, would be cut away.
            juce::Graphics::ScopedSaveState save (g);
            // Keeps the waves out of the name's box with 8 units to spare at the sides. The 40
            // above and below is more than the tallest wave's 18, so no crest shows over or under
            // the letters.
            g.excludeClipRegion (name.getBounds().expanded (8.0f, 40.0f).getSmallestIntegerContainer());
            for (int k = 0; k < 3; ++k)
            {
                juce::Path wave;
                // Doubles at each step: 1, 2, 4. With the factor 1.5 below, that gives 1.5, 3 and
                // 6 full waves across the pedal.
                const float cycles = (float) (1 << k);
                for (int i = 0; i <= 120; ++i)
                {
                    const float t = (float) i / 120.0f;
                    const float x = 36.0f + t * ((float) W - 72.0f);
                    // The height shrinks as the waves get quicker: 18, 14, then 10 units. The
                    // opacity (0.75, 0.55, 0.35) and the line width (3, 2.3, 1.6) fall with it, so
                    // the slowest wave stands out.
                    const float y = y0 + std::sin (t * 2.0f * pi * cycles * 1.5f) * (18.0f - (float) k * 4.0f);
                    if (i == 0)
                        wave.startNewSubPath (x, y);
                    else
                        wave.lineTo (x, y);
                }
                g.setColour (pd.look.ink.withAlpha (0.75f - 0.2f * (float) k));
                g.strokePath (wave, juce::PathStrokeType (3.0f - 0.7f * (float) k, juce::PathStrokeType::curved,
                                                          juce::PathStrokeType::rounded));
            }
        }
        // A soft copy 2 units right and 3 down, drawn first so that the name lies over its own
        // shadow.
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillPath (name, juce::AffineTransform::translation (2.0f, 3.0f));
        g.setColour (pd.look.ink);
        g.fillPath (name);
        centredText (g, "POLYPHONIC OCTAVE", sans (15.0f, true, 0.45f), { (float) W * 0.5f, 540.0f }, pd.look.ink,
                     0.0f);
    };
    finishControls (p);
    return p;
}

Pedal chorus()
{
    Look look { { juce::Colour (0xff3f9fd6), Paint::gloss, 1010U },
                juce::Colour (0xff0b2136),
                0.0f,
                juce::Colour (0xffff2a1f),
                { KnobLook::Style::machined, juce::Colour (0xffb9bcc2), juce::Colour (0xffdadde2),
                  juce::Colour (0xff1a1b1e), 0.32f, 44 } };
    auto p = pedal ("Chorus", look);
    // The knobs share one strip at 154 wide. The HI_LO and MODE slides are found again by name in
    // the artwork below, so a new name there must be carried over.
    fromTable (
        p, 683.8778877887789, "shared/Chorus_CE1.png",
        {
            tableControl ("LEVEL", Kind::knob, { 44, 71, 154, 154 }, "p10Level", { 21, 22, 232, 258 }, 1),
            tableControl ("INTENSITY", Kind::knob, { 222, 71, 154, 154 }, "p10Intensity", { 167, 26, 229, 251 }, 1),
            tableControl ("DEPTH", Kind::knob, { 44, 258, 154, 154 }, "p10Depth", { 21, 203, 232, 264 }, 1),
            tableControl ("RATE", Kind::knob, { 222, 258, 154, 154 }, "p10Rate", { 167, 203, 229, 264 }, 1),
            tableControl ("HI_LO", Kind::slide, { 297, 583, 41, 74 }, "p10High", { 282, 588, 81, 69 }, 2),
            tableControl ("MODE", Kind::slide, { 190, 209, 41, 74 }, "p10Vibrato", { 141, 200, 138, 92 }, 2),
            tableControl ("Footswitch", Kind::footswitch, { 161, 572, 98, 91 }, "p10On", { 106, 517, 208, 193 }, 2),
            tableControl ("LED", Kind::led, { 75, 592, 55, 56 }, "p10On", { 21, 537, 164, 166 }, 2),
        });
    // Index 5 is the MODE slide, counting from LEVEL at 0. Adding, removing or moving a row above
    // it in the table would put the flag on another control.
    p.device.controls[5].invert = true;
    p.artwork = [] (juce::Graphics& g, const Pedal& pd)
    {
        // The name doubled by a faint second voice a little out of step, as the effect sounds.
        const auto name = word ("CHORUS", sans (66.0f, true, 0.06f), { (float) W * 0.5f, 492.0f }, 1.0f, 0.0f);
        // The pale copy is drawn first, 5 units right and 4 up, so the dark name stays whole on
        // top.
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.fillPath (name, juce::AffineTransform::translation (5.0f, -4.0f));
        g.setColour (pd.look.ink);
        g.fillPath (name);
        centredText (g, "ZORV", sans (22.0f, true, 0.7f), { (float) W * 0.5f, 440.0f }, pd.look.ink, 0.0f);
        centredText (g, "CHORUS / VIBRATO", sans (13.0f, true, 0.42f), { (float) W * 0.5f, 546.0f }, pd.look.ink, 0.0f);
        // The switches' positions.
        const auto small = sans (12.0f, true, 0.1f);
        const auto& hiLo = pd.device.control ("HI_LO");
        printed (g, "HI", small, { hiLo.bounds.x + hiLo.bounds.w + 2.0f, hiLo.bounds.y + 6.0f, 30.0f, 14.0f },
                 juce::Justification::centredLeft, pd.look.ink, 0.0f);
        printed (g, "LO", small,
                 { hiLo.bounds.x + hiLo.bounds.w + 2.0f, hiLo.bounds.y + hiLo.bounds.h - 20.0f, 30.0f, 14.0f },
                 juce::Justification::centredLeft, pd.look.ink, 0.0f);
        const auto& mode = pd.device.control ("MODE");
        centredText (g, "CHO", small, { mode.bounds.centre().x, mode.bounds.y - 2.0f }, pd.look.ink, 0.0f);
        centredText (g, "VIB", small, { mode.bounds.centre().x, mode.bounds.y + mode.bounds.h + 8.0f }, pd.look.ink,
                     0.0f);
    };
    finishControls (p);
    return p;
}

//==============================================================================
struct Drawn
{
    juce::String entry;
    juce::Image image;
};

// The sprites and shadows of a pedal's controls and its shadow on the board; no text, so several
// pedals can be drawn at once.
std::vector<Drawn> drawControls (const Pedal& p)
{
    std::vector<Drawn> drawn;
    // The same outline that clips the printing. It goes with each shadow to keptTo, so that a
    // control's shadow ends where the body does.
    const auto body = bodyOutline (bodyArea, bodyCorner);
    for (const auto& c : p.device.controls)
    {
        const auto shadow = c.shadowAsset (p.device.name);
        switch (c.kind)
        {
            // Adds the shadow and no sprite. Knobs share strips, so the strips are drawn once each
            // by tasks of their own in makePedals.
            case Kind::knob:
            {
                // A chicken head's nose casts its own shadow in each frame; the still one is its hub's.
                const bool chicken = p.look.knob.style == KnobLook::Style::chicken;
                const float radius = knobRadius (p.look.knob, c.bounds.w) * (chicken ? 0.6f : 1.0f);
                drawn.push_back ({ shadow, keptTo (knobShadow (c, radius), c, body) });
                break;
            }
            case Kind::footswitch:
                drawn.push_back ({ c.sprite, footswitch (c) });
                drawn.push_back ({ shadow, keptTo (footswitchShadow (c), c, body) });
                break;
            // The lamp's colour goes to both calls, so the sprite and the light it throws on the
            // body match.
            case Kind::led:
                drawn.push_back ({ c.sprite, lamp (c, p.look.lamp) });
                drawn.push_back ({ shadow, keptTo (lampShadow (c, p.look.lamp), c, body) });
                break;
            case Kind::toggle:
                drawn.push_back ({ c.sprite, toggle (c) });
                drawn.push_back ({ shadow, keptTo (toggleShadow (c), c, body) });
                break;
            case Kind::slide:
                drawn.push_back ({ c.sprite, slide (c) });
                drawn.push_back ({ shadow, keptTo (slideShadow (c), c, body) });
                break;
            // None of these pedals has a button, so nothing is drawn for one. A pedal that gains
            // one needs its drawing added here.
            case Kind::button:
                break;
        }
    }
    // Belongs to the pedal as a whole and comes from the body's outline, so it follows any change
    // to the body's shape.
    drawn.push_back ({ p.device.pedalShadowAsset(), castShadow (body, boardShadow, 24.0f, 16.0f) });
    return drawn;
}

// The film strips a pedal's knobs use, one per size.
std::map<juce::String, int> stripsOf (const Pedal& p)
{
    // Keyed by file name, and emplace ignores a name it already holds, so knobs that share a strip
    // lead to one drawing. The map is sorted, which gives the strips a steady order, and
    // makePedals relies on that for their seeds.
    std::map<juce::String, int> strips;
    for (const auto& c : p.device.controls)
        if (c.kind == Kind::knob)
            strips.emplace (c.sprite, (int) c.bounds.w);
    return strips;
}
} // namespace

void makePedals (Output& out)
{
    // The order here is the order in which the pedals are written out. The tasks keep references
    // into this list, so it has to stay unchanged until the workers are done.
    const std::vector<Pedal> pedals { scream(),       snarl(), hyper(),   chaos(), mercilessDrive(),
                                      mercilessOdx(), swole(), zivIrod(), vor(),   chorus() };
    // The controls and film strips of all pedals are drawn by a few threads beside the bodies.
    std::vector<std::function<std::vector<Drawn>()>> tasks;
    // Runs beside tasks: owner[t] is the index of the pedal that task t draws for. Both must be
    // added to together, or pictures would go to the wrong pedal.
    std::vector<size_t> owner;
    for (size_t i = 0; i < pedals.size(); ++i)
    {
        const auto& p = pedals[i];
        tasks.push_back ([&p] { return drawControls (p); });
        owner.push_back (i);
        // Strips take the numbers after the paint's seed. SCREAM has 101, so its strips for 104,
        // 120 and 150 get 102, 103 and 104. The pedals' seeds lie 101 apart, which leaves plenty
        // of room before the next pedal's.
        std::uint32_t seed = p.look.surface.seed;
        for (const auto& [asset, size] : stripsOf (p))
        {
            tasks.push_back (
                [&p, asset = asset, size = size, s = ++seed] {
                    // The name, size and seed are copied into the task, because the map they come
                    // from is gone once this loop ends, before the workers start. The pedal is
                    // held by reference, as it lives on.
                    return std::vector<Drawn> { { asset, knobStrip (p.look.knob, size, knobFrames, knobColumns, s) } };
                });
            owner.push_back (i);
        }
    }
    // Sized in full before any thread starts. Each task writes to its own slot and the list does
    // not grow, so no lock is needed.
    std::vector<std::vector<Drawn>> results (tasks.size());
    // Started on a thread of its own, so that this one is free to draw the bodies meanwhile. The
    // future is declared after the lists it uses; if a body throws, it is destroyed first and
    // waits for the workers before those lists go.
    auto workers = std::async (std::launch::async,
                               [&]
                               {
                                   parallelRows ((int) tasks.size(),
                                                 [&] (int first, int end)
                                                 {
                                                     for (int t = first; t < end; ++t)
                                                         results[(size_t) t] = tasks[(size_t) t]();
                                                 });
                               });
    // Bodies carry text, and the font rasteriser is not shared between threads.
    std::vector<juce::Image> bodies;
    for (const auto& p : pedals)
        bodies.push_back (drawBody (p));
    // Waits for the last task and passes on an exception thrown in the work. The results must not
    // be read before this.
    workers.get();
    for (size_t i = 0; i < pedals.size(); ++i)
    {
        const auto& p = pedals[i];
        // Writing happens on this thread alone and in a fixed order: a pedal's body, its control
        // pictures, its strips, then its description. Which worker finished first makes no
        // difference to the output.
        emit (out, p.device, p.device.base(), bodies[i]);
        // Goes through the whole task list for each pedal and picks its own. With ten pedals and a
        // few tasks each, the repeated search costs next to nothing beside the drawing.
        for (size_t t = 0; t < tasks.size(); ++t)
            if (owner[t] == i)
                for (const auto& d : results[t])
                    emit (out, p.device, d.entry, d.image);
        emitDescription (out, p.device);
    }
}
} // namespace art
