// The two rack units of the effects page, "Delay" (the echo) and "Reverb" (the chamber): a
// faceplate with rack ears and handles, a glass window for the seven-segment screen the device
// component writes into, push buttons under the screen's flag cells and a row of knobs. Layout,
// art and description come from the same rectangles.
#include "Artwork.h"
#include "DeviceControlArt.h"
#include "DevicePrinting.h"
#include "DeviceSurface.h"
#include "Materials.h"

#include <cmath>
#include <future>

namespace art
{
namespace
{
using namespace devices;

// Canvas size in pixels of both units. The plate, both ears, the right-hand screws and handle and
// the page size follow from it, but the screen, buttons and knobs sit at fixed coordinates and
// have to be moved by hand if it changes.
constexpr int W = 1660, H = 360;
constexpr float earWidth = 78.0f;
const juce::Rectangle<float> plate { 0.0f, 0.0f, (float) W, (float) H };
// The glass the device writes its texts into; the flag cells run along its bottom.
const Box screenBox { 430.0f, 56.0f, 500.0f, 190.0f };
// Room for the shadow thrown behind the unit: 40 beyond the plate on the left, 60 on the right, 30
// above and 60 below. The description and castShadow both take this box, so the image and its
// placement agree.
const Box unitShadow { -40.0f, -30.0f, 1760.0f, 450.0f };
constexpr float knobFrame = 110.0f;
constexpr float knobRow = 176.0f;

// One unit's description together with the look it is drawn in. Only `device` goes out through
// emit; the other fields feed the drawing functions.
struct Unit
{
    Device device;
    Surface surface;
    juce::Colour ink, accent, display, cap;
    float inkLift;
    // `selector` is read only for a knob made with the selector flag, so delay() leaves it and
    // selectorPositions unset.
    KnobLook knob, selector;
    const char* title;
    const char* model;
    juce::StringArray selectorPositions; // printed round the selector, when the unit has one
};

// Builds a knob centred on the shared row. It reads the unit's looks and selectorPositions to size
// the control, so those must be filled in before the first call.
Control knobAt (const Unit& u, const char* name, const char* parameter, float cx, const char* legend,
                bool selector = false)
{
    Control c;
    c.name = name;
    c.kind = Kind::knob;
    c.bounds = Box::around ({ cx, knobRow }, knobFrame);
    c.parameter = parameter;
    c.sprite = "shared/" + u.device.name + (selector ? "_selector.png" : "_knob.png");
    // A selector gets one frame per printed position, all in one row: four for the reverb.
    // drawPlate and drawControls later tell a selector from a plain knob by this count alone, so
    // the number of positions must differ from knobFrames.
    c.frames = selector ? u.selectorPositions.size() : knobFrames;
    c.columns = selector ? u.selectorPositions.size() : knobColumns;
    const float r = knobRadius (selector ? u.selector : u.knob, knobFrame);
    // The clickable area is 2.3 radii across, taken from the drawn knob and not from the frame, so
    // it follows a change of look.
    c.hitBounds = Box::around ({ cx, knobRow }, r * 2.3f);
    // The shadow box is shifted right and down from the knob, with its centre rounded to whole
    // pixels and its size rounded up.
    c.shadowBounds =
        Box::around ({ std::round (cx + r * 0.12f), std::round (knobRow + r * 0.3f) }, std::ceil (r * 3.6f));
    c.legend = legend;
    c.legendSide = Legend::above;
    return c;
}

// A push button centred under flag cell `cell` of `cells`.
Control buttonUnder (const char* name, const char* parameter, int cell, int cells, const char* legend)
{
    // The cells divide the glass less 8 at each side. With five cells each is 484 / 5 = 96.8 wide,
    // so cell 0 has its centre at 438 + 48.4 = 486.4, rounded to 486, and its button runs from 446
    // to 526.
    const float contentX = screenBox.x + 8.0f, cellWidth = (screenBox.w - 16.0f) / (float) cells;
    Control c;
    c.name = name;
    c.kind = Kind::button;
    const float cx = std::round (contentX + cellWidth * ((float) cell + 0.5f));
    c.bounds = { cx - 40.0f, 272.0f, 80.0f, 52.0f };
    c.parameter = parameter;
    c.frames = 4;
    // The shadow box is larger than the button by 12 on the left, 16 on the right, 10 above and 18
    // below, leaving more room on the sides the shadow falls towards.
    c.shadowBounds = { c.bounds.x - 12.0f, c.bounds.y - 10.0f, c.bounds.w + 28.0f, c.bounds.h + 28.0f };
    c.legend = legend;
    return c;
}

// The name "POWER" is a key: drawPlate looks the control up by it and places its legend apart from
// the others, and drawControls picks the lamp colour by it.
Control powerButton (const char* parameter)
{
    Control c;
    c.name = "POWER";
    c.kind = Kind::button;
    c.bounds = { 170.0f, 240.0f, 88.0f, 58.0f };
    c.parameter = parameter;
    c.frames = 4;
    c.shadowBounds = { c.bounds.x - 12.0f, c.bounds.y - 10.0f, c.bounds.w + 28.0f, c.bounds.h + 28.0f };
    c.legend = "ON";
    return c;
}

// Fills in what both units share. The caller still has to set page[0] and page[1], the surface,
// colours, looks and texts, then the controls, and call finish last.
Unit unit (const char* name)
{
    Unit u;
    u.device.name = name;
    u.device.canvasWidth = W;
    u.device.canvasHeight = H;
    u.device.page[2] = W;
    u.device.page[3] = H;
    u.device.pedalShadow = unitShadow;
    u.device.screens = { screenBox };
    return u;
}

// Gives the buttons their sprite names once the control list is complete. Knobs are skipped
// because knobAt has already pointed them at a sprite shared by the whole unit.
void finish (Unit& u)
{
    for (auto& c : u.device.controls)
        if (c.kind != Kind::knob)
            c.sprite = u.device.controlSprite (c);
}

// The pitch of 110 equals knobFrame, so neighbouring frames meet without overlapping. The first
// and last entries also set the ends of the rule drawn over the knobs on both units.
const float knobX[] { 1022.0f, 1132.0f, 1242.0f, 1352.0f, 1462.0f };

Unit delay()
{
    auto u = unit ("Delay");
    u.device.page[0] = 270.0;
    u.device.page[1] = 352.0;
    u.surface = { juce::Colour (0xff25272b), Paint::brushed, 1201U };
    u.ink = juce::Colour (0xffe9ebe6);
    u.accent = juce::Colour (0xff9ce258);
    u.display = juce::Colour (0xff9ce258);
    u.cap = juce::Colour (0xff3b3d42);
    u.inkLift = 0.0f;
    u.knob = { KnobLook::Style::machined,
               juce::Colour (0xffaeb1b7),
               juce::Colour (0xffd9dce1),
               juce::Colour (0xff17181b),
               0.36f,
               48 };
    u.title = "DIGITAL DELAY";
    u.model = "DL-24";
    // The list comes after the looks because knobAt measures u.knob as each entry is built.
    u.device.controls = {
        powerButton ("fx1On"),
        buttonUnder ("SYNC", "fx1Sync", 0, 5, "SYNC"),
        buttonUnder ("PING PONG", "fx1PingPong", 1, 5, "PING-PONG"),
        buttonUnder ("MOD", "fx1Mod", 2, 5, "MOD"),
        buttonUnder ("LOFI", "fx1Lofi", 3, 5, "LO-FI"),
        buttonUnder ("STEREO", "fxEchoStereo", 4, 5, "STEREO"),
        knobAt (u, "TIME", "fx1Time", knobX[0], "TIME"),
        knobAt (u, "FEEDBACK", "fx1Feedback", knobX[1], "FEEDBACK"),
        knobAt (u, "TONE", "fx1Tone", knobX[2], "TONE"),
        knobAt (u, "MIX", "fx1Mix", knobX[3], "MIX"),
        knobAt (u, "WIDTH", "fx1Width", knobX[4], "WIDTH"),
    };
    finish (u);
    return u;
}

Unit reverb()
{
    auto u = unit ("Reverb");
    u.device.page[0] = 270.0;
    u.device.page[1] = 766.0;
    u.surface = { juce::Colour (0xffc4c0b6), Paint::brushed, 1302U };
    u.ink = juce::Colour (0xff1b1a19);
    u.accent = juce::Colour (0xffd8323a);
    u.display = juce::Colour (0xffff343d);
    u.cap = juce::Colour (0xff2b2c30);
    u.inkLift = 0.0f;
    u.knob = { KnobLook::Style::skirted,
               juce::Colour (0xff141416),
               juce::Colour (0xffd6d8dc),
               juce::Colour (0xfff3f3f3),
               0.36f,
               36 };
    u.selector = { KnobLook::Style::chicken,
                   juce::Colour (0xff1e1e20),
                   juce::Colour (0xff1e1e20),
                   juce::Colour (0xfff3f0e8),
                   0.36f,
                   24 };
    // Must be set before the controls: its size becomes the frame and column count of the TYPE
    // selector, and its texts are printed round it in this order.
    u.selectorPositions = { "ROOM", "PLATE", "HALL", "SPRING" };
    u.title = "CHAMBER REVERB";
    u.model = "CR-4";
    u.device.controls = {
        powerButton ("fx2On"),
        buttonUnder ("DARK", "fx2Dark", 0, 3, "DARK"),
        buttonUnder ("REVERSE", "fx2Reverse", 1, 3, "REVERSE"),
        buttonUnder ("STEREO", "fxChamberStereo", 2, 3, "STEREO"),
        // The selector's printed positions need room either side of it.
        knobAt (u, "TYPE", "fx2Type", 1018.0f, "TYPE", true),
        knobAt (u, "DECAY", "fx2Decay", 1158.0f, "DECAY"),
        knobAt (u, "TONE", "fx2Tone", 1259.0f, "TONE"),
        knobAt (u, "BLEND", "fx2Blend", 1360.0f, "BLEND"),
        knobAt (u, "SHIMMER", "fx2Shimmer", 1462.0f, "SHIMMER"),
    };
    finish (u);
    return u;
}

// The selector's positions, a quarter turn apart round its top.
constexpr float selectorSweep = 60.0f;

//==============================================================================
// A rack handle: a chrome bar on two posts, standing off the plate.
void handle (juce::Graphics& g, float x)
{
    // The bar runs from y = 34 to 326. Its corner radius is half its width of 22, which makes the
    // ends fully round.
    const juce::Rectangle<float> bar (x - 11.0f, 34.0f, 22.0f, (float) H - 68.0f);
    juce::Path shape;
    shape.addRoundedRectangle (bar, 11.0f);
    softShadow (g, shape, 10.0f, shadowOffset (14.0f), 0.7f);
    // The posts, at y = 46 and 314, are painted after the bar's shadow and before the bar itself.
    // Being 30 wide, they show by 4 on either side of it.
    for (const float y : { bar.getY() + 12.0f, bar.getBottom() - 12.0f })
    {
        juce::Path post;
        post.addEllipse (x - 15.0f, y - 15.0f, 30.0f, 30.0f);
        softShadow (g, post, 3.0f, shadowOffset (3.0f), 0.7f);
        g.setColour (juce::Colour (0xff1a1b1d));
        g.fillPath (post);
        bevel (g, post, 1.5f, 0.3f, 0.6f);
    }
    // The gradient runs across the width only, with its brightest stop left of the middle, so the
    // flat shape reads as a round bar lit from the left.
    juce::ColourGradient chrome (juce::Colour (0xff55575d), bar.getX(), 0.0f, juce::Colour (0xff3d3f44), bar.getRight(),
                                 0.0f, false);
    chrome.addColour (0.28, juce::Colour (0xfffbfbfd));
    chrome.addColour (0.5, juce::Colour (0xffa9acb3));
    chrome.addColour (0.78, juce::Colour (0xff6d7076));
    g.setGradientFill (chrome);
    g.fillPath (shape);
    // A second wash runs down the bar, light at the top, clear in the middle and dark at the
    // bottom, over the chrome already painted.
    juce::ColourGradient ends (juce::Colours::white.withAlpha (0.35f), 0.0f, bar.getY(),
                               juce::Colours::black.withAlpha (0.35f), 0.0f, bar.getBottom(), false);
    ends.addColour (0.5, juce::Colours::transparentBlack);
    g.setGradientFill (ends);
    g.fillPath (shape);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

// A slotted rack-ear hole with its screw and washer.
void earScrew (juce::Graphics& g, float cx, float cy, std::uint32_t seed)
{
    juce::Path slot;
    slot.addRoundedRectangle (cx - 17.0f, cy - 9.0f, 34.0f, 18.0f, 9.0f);
    g.setColour (juce::Colour (0xff050506));
    g.fillPath (slot);
    innerShadow (g, slot, 4.0f, 0.9f);
    // The screw sits a little off centre, by an amount hashed from its position and the seed, so
    // each hole differs yet every run draws the same. For hash values from 0 to 1 the shift is -4
    // to +2, which keeps the 26-wide washer within the ends of the 34-wide slot.
    const float x = cx - 4.0f + 6.0f * hash01 ((int) cx, (int) cy, seed);
    juce::Path washer;
    washer.addEllipse (x - 13.0f, cy - 13.0f, 26.0f, 26.0f);
    softShadow (g, washer, 3.0f, shadowOffset (2.5f), 0.8f);
    juce::ColourGradient metal (juce::Colour (0xffe6e7ea), x - 13.0f, cy - 13.0f, juce::Colour (0xff505258), x + 13.0f,
                                cy + 13.0f, false);
    g.setGradientFill (metal);
    g.fillPath (washer);
    materials::screw (g, x, cy, 17.0f, hash01 ((int) cx, 3, seed) * 3.0f);
}

// Paints from the back forwards: bezel, glass, inner shadow, flag rule, reflection, edge line. It
// uses the same screenBox as the device description, so the painted glass and the live screen
// coincide.
void screenWindow (juce::Graphics& g, const Unit& u)
{
    const auto glass = screenBox.rect();
    // A moulded black bezel round the glass, sunk into the plate.
    juce::Path bezel;
    bezel.addRoundedRectangle (glass.expanded (12.0f), 12.0f);
    // A white shadow shifted up and to the left leaves a pale rim there once the black bezel
    // covers the rest.
    softShadow (g, bezel, 5.0f, { -1.0f, -2.0f }, 0.35f, juce::Colours::white);
    g.setColour (juce::Colour (0xff101113));
    g.fillPath (bezel);
    bevel (g, bezel, 2.0f, 0.35f, 0.7f);
    juce::Path window;
    window.addRoundedRectangle (glass, 6.0f);
    // The glass is tinted with a very dark shade of the unit's own display colour, fading to near
    // black at the lower right.
    juce::ColourGradient deep (u.display.darker (4.2f).withMultipliedBrightness (0.5f), glass.getX(), glass.getY(),
                               juce::Colour (0xff020202), glass.getRight(), glass.getBottom(), false);
    g.setGradientFill (deep);
    g.fillPath (window);
    innerShadow (g, window, 10.0f, 0.95f);
    // The flag row's cells are ruled off on the glass.
    const float b = (screenBox.h - 8.0f) * 0.31f;
    g.setColour (u.display.withAlpha (0.12f));
    g.fillRect (glass.getX() + 10.0f, glass.getBottom() - 4.0f - b - 1.0f, glass.getWidth() - 20.0f, 1.0f);
    // A reflection of the room across the upper left of the glass.
    juce::Path sheen;
    sheen.startNewSubPath (glass.getX(), glass.getY());
    // The sheen reaches 210 across at the top and 120 at the bottom, giving its right edge a
    // slant.
    sheen.lineTo (glass.getX() + glass.getWidth() * 0.42f, glass.getY());
    sheen.lineTo (glass.getX() + glass.getWidth() * 0.24f, glass.getBottom());
    sheen.lineTo (glass.getX(), glass.getBottom());
    sheen.closeSubPath();
    juce::ColourGradient reflection (juce::Colours::white.withAlpha (0.07f), glass.getX(), glass.getY(),
                                     juce::Colours::white.withAlpha (0.0f), glass.getX() + glass.getWidth() * 0.3f,
                                     glass.getBottom(), false);
    g.setGradientFill (reflection);
    g.fillPath (sheen);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (glass.reduced (1.0f), 5.0f, 1.0f);
}

// Draws the fixed picture under the moving controls. It prints text, so it belongs on the calling
// thread, and it needs a control named POWER in the unit.
juce::Image drawPlate (const Unit& u)
{
    auto image = litBody (W, H, plate, 10.0f, 5.0f, u.surface);
    juce::Graphics g (image);
    // The radius of 10 matches the one given to litBody, so nothing painted later spills over the
    // plate's rounded corners.
    g.reduceClipRegion (bodyOutline (plate, 10.0f));

    // The ears: a seam where the front panel's face ends, the slots and screws.
    for (const float x : { earWidth, (float) W - earWidth })
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The dark line ends at x + 0.5, exactly where the light one begins, so the two read as a
        // single groove.
        g.fillRect (x - 1.0f, 0.0f, 1.5f, (float) H);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (x + 0.5f, 0.0f, 1.0f, (float) H);
    }
    for (const float x : { earWidth * 0.5f, (float) W - earWidth * 0.5f })
        for (const float y : { 58.0f, (float) H - 58.0f })
            earScrew (g, x, y, u.surface.seed);
    // The handles centre on x = 106 and 1554. Their posts end at 121 on the left, clear of the
    // lettering that starts at 146.
    handle (g, earWidth + 28.0f);
    handle (g, (float) W - earWidth - 28.0f);

    // Maker, unit and model.
    const float left = 146.0f;
    // The label below is placed from the button's own bounds, so it moves with the button.
    const auto& power = u.device.control ("POWER");
    printed (g, "KAV", sans (44.0f, true, 0.08f), { left, 44.0f, 260.0f, 48.0f }, juce::Justification::centredLeft,
             u.ink, u.inkLift);
    g.setColour (u.accent);
    g.fillRect (left, 100.0f, 250.0f, 3.0f);
    printed (g, u.title, sans (21.0f, true, 0.14f), { left, 112.0f, 300.0f, 30.0f }, juce::Justification::centredLeft,
             u.ink, u.inkLift);
    printed (g, u.model, sans (16.0f, true, 0.3f), { left, 144.0f, 300.0f, 22.0f }, juce::Justification::centredLeft,
             u.ink.withMultipliedAlpha (0.7f), u.inkLift);
    printed (g, power.legend, sans (14.0f, true, 0.2f),
             { power.bounds.x, power.bounds.y - 24.0f, power.bounds.w, 18.0f }, juce::Justification::centred, u.ink,
             u.inkLift);

    screenWindow (g, u);

    for (const auto& c : u.device.controls)
    {
        // POWER is left out because its legend has already been printed above it; the other
        // buttons carry theirs 3 below the cap.
        if (c.kind == Kind::button && c.name != "POWER")
        {
            printed (g, c.legend, sans (13.0f, true, 0.14f),
                     { c.bounds.x - 30.0f, c.bounds.y + c.bounds.h + 3.0f, c.bounds.w + 60.0f, 18.0f },
                     juce::Justification::centred, u.ink, u.inkLift);
        }
        else if (c.kind == Kind::knob && c.frames == knobFrames)
        {
            printKnobScale (g, c, knobRadius (u.knob, c.bounds.w), u.ink, u.inkLift);
        }
        else if (c.kind == Kind::knob)
        {
            // The selector's positions, each with a tick.
            const auto centre = c.bounds.centre();
            const float r = knobRadius (u.selector, c.bounds.w);
            for (int i = 0; i < u.selectorPositions.size(); ++i)
            {
                // Dividing by the count less one puts the first and last positions at the ends of
                // the sweep, so a selector needs at least two.
                const float t = (float) i / (float) (u.selectorPositions.size() - 1);
                // Four positions come out at -60, -20, 20 and 60 degrees. The strip in
                // drawControls is given the same selectorSweep, which keeps the pointer in line
                // with these ticks.
                const float a = juce::degreesToRadians (-selectorSweep + 2.0f * selectorSweep * t);
                // Zero degrees points straight up, since y grows downwards: -60 gives about
                // (-0.87, -0.5), up and to the left.
                const juce::Point<float> dir (std::sin (a), -std::cos (a));
                juce::Path tick;
                tick.startNewSubPath (centre + dir * (r + 6.0f));
                tick.lineTo (centre + dir * (r + 13.0f));
                juce::Path stroke;
                juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                    .createStrokedPath (stroke, tick);
                ink (g, stroke, u.ink, u.inkLift);
                centredText (g, u.selectorPositions[i], sans (11.0f, true, 0.04f), centre + dir * (r + 26.0f), u.ink,
                             u.inkLift);
            }
            // The position names take up the arc above the selector, so its legend goes below.
            centredText (g, c.legend, sans (16.0f, true, 0.1f), { centre.x, centre.y + r + 24.0f }, u.ink, u.inkLift);
        }
    }
    // A rule over the knob row, with the section's name.
    const float x0 = knobX[0] - 56.0f, x1 = knobX[4] + 56.0f;
    g.setColour (u.accent.withAlpha (0.9f));
    g.fillRect (x0, 36.0f, x1 - x0, 2.0f);
    return image;
}

// A finished image and the entry name it will be stored under, held until the calling thread
// passes it to emit.
struct Drawn
{
    juce::String entry;
    juce::Image image;
};

// Runs on a worker thread, so it only reads the unit and returns its images, leaving the output to
// the caller. Shadows are passed through keptTo with the plate's outline.
std::vector<Drawn> drawControls (const Unit& u)
{
    std::vector<Drawn> drawn;
    const auto body = bodyOutline (plate, 10.0f);
    // All plain knobs of a unit name the same sprite, so the strip is drawn for the first one
    // only. The delay's five knobs give five shadows but one strip.
    bool knobStripDone = false;
    for (const auto& c : u.device.controls)
    {
        const auto shadow = c.shadowAsset (u.device.name);
        if (c.kind == Kind::button)
        {
            const bool power = c.name == "POWER";
            // The power button lights in a fixed red, the others in the unit's display colour.
            drawn.push_back ({ c.sprite, pushButton (c, u.cap, power ? juce::Colour (0xffff2a1f) : u.display) });
            drawn.push_back ({ shadow, keptTo (pushButtonShadow (c), c, body) });
            continue;
        }
        const bool selector = c.frames != knobFrames;
        const auto& look = selector ? u.selector : u.knob;
        // A selector's nose casts its own shadow in each frame; the still one is its hub's.
        const float shadowRadius = knobRadius (look, c.bounds.w) * (selector ? 0.6f : 1.0f);
        drawn.push_back ({ shadow, keptTo (knobShadow (c, shadowRadius), c, body) });
        if (selector)
            drawn.push_back ({ c.sprite, knobStrip (look, (int) c.bounds.w, c.frames, c.columns, u.surface.seed + 7U,
                                                    selectorSweep) });
        else if (! knobStripDone)
        {
            drawn.push_back (
                { c.sprite, knobStrip (look, (int) c.bounds.w, c.frames, c.columns, u.surface.seed + 3U) });
            knobStripDone = true;
        }
    }
    drawn.push_back ({ u.device.pedalShadowAsset(), castShadow (body, unitShadow, 26.0f, 18.0f) });
    return drawn;
}
} // namespace

void makeRackUnits (Output& out)
{
    // The workers hold references into this vector, so it must not change while they run. Being
    // declared before the futures it is destroyed after them, and a future from std::async waits
    // for its task when destroyed, even if an exception leaves the function early.
    const std::vector<Unit> units { delay(), reverb() };
    std::vector<std::future<std::vector<Drawn>>> controls;
    // launch::async starts each task on its own thread at once; a deferred task would not run
    // until get() was called.
    for (const auto& u : units)
        controls.push_back (std::async (std::launch::async, [&u] { return drawControls (u); }));
    // Plates carry text, and the font rasteriser is not shared between threads.
    for (size_t i = 0; i < units.size(); ++i)
    {
        // Output order is fixed whichever worker finishes first: delay before reverb, and for each
        // the plate, then its controls, then the description.
        const auto& u = units[i];
        emit (out, u.device, u.device.base(), drawPlate (u));
        // get() waits for the worker and rethrows anything it threw. It may be called only once
        // per future.
        for (const auto& d : controls[i].get())
            emit (out, u.device, d.entry, d.image);
        emitDescription (out, u.device);
    }
}
} // namespace art
