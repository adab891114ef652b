// The POST page's rack: a 5U unit in a road case standing on the floor ("Post_Rack/base.png") with
// the ten-band contour equaliser and its cut filters on top, the dechugger and the deharsher below,
// each with its analyser screen, and the description "Post_Rack/device.json" that binds its
// controls. The art and the description are drawn from the same rectangles, so controls, screens
// and printing cannot drift apart. The device edits its base around the equaliser's power lamp and
// the dechugger's band legend; both are laid out so those edits land where the art already is.
#include "Artwork.h"
#include "Materials.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace art
{
namespace
{
using R = juce::Rectangle<float>;
using Json = nlohmann::ordered_json;

// Canvas and its place on the page (the editor lifts the unit 15 units).
constexpr int canvasW = 1780, canvasH = 980;
// The size matches the canvas, so one base pixel is one page unit. The rectangles that follow are
// measured from the canvas's corner, not the page's.
const R pageBounds { 210.0f, 290.0f, (float) canvasW, (float) canvasH };
// Leaves 20 units free at the left and right and 70 below, where the floor shadow of drawCase has
// to fit: its ellipse ends at y 970, inside the 980-unit canvas.
const R caseBody { 20.0f, 30.0f, 1740.0f, 880.0f };
// A 19 by 8.75 inch panel at about 87 units per inch: 1652 / 19 and 762 / 8.75 both come to
// roughly that, so changing one side alone would spoil the rack proportions.
const R panel { 64.0f, 84.0f, 1652.0f, 762.0f }; // 19 inches with the ears, 5U high
// Taken off each end of the panel, this puts the creases at x 134 and 1646; the mounting slots and
// handles are centred in the ears at x 99 and 1681.
constexpr float earWidth = 70.0f;

// The two analyser screens: the dechugger's, then the deharsher's.
const R screens[] { { 160.0f, 520.0f, 320.0f, 160.0f }, { 930.0f, 520.0f, 320.0f, 160.0f } };

// The equaliser's power rocker as drawn; the device grows the described rectangle by 1.4 about
// its bottom centre, so the description holds the smaller one.
const R powerRocker { 196.0f, 244.0f, 56.0f, 98.0f };
// Undoes a growth of 1.4 about the bottom centre. The grown width is 1.4w, so its left edge lies
// 0.2w further out, and the grown height puts its top 0.4h higher; the bottom edge and the centre
// line stay put.
R described (const R& grown)
{
    // For the power rocker, 56 by 98 becomes 40 by 70, and the corner moves from (196, 244) to
    // (204, 272). The bottom is 342 and the centre x 224 in both.
    const float w = grown.getWidth() / 1.4f, h = grown.getHeight() / 1.4f;
    return { grown.getX() + 0.2f * w, grown.getY() + 0.4f * h, w, h };
}
// Its lamp stands at the first screen's left edge, level with the rocker's upper part: where the
// device moves it to.
R powerLamp()
{
    // Measured from the smaller, described rectangle rather than from the drawn one. With a top of
    // 272 and a height of 70, the lamp's centre falls at y 293 and its box at (156, 280).
    const auto p = described (powerRocker);
    constexpr float size = 26.0f;
    return { screens[0].getX() - 4.0f, p.getY() + 0.3f * p.getHeight() - size * 0.5f, size, size };
}

// Fader i is centred at 440 + 86i, so the ten run from x 440 to 1214, and the travel spans y 185
// to 385. Slots, scale marks and the described caps are worked out from these same four values.
constexpr float faderX0 = 440.0f, faderStep = 86.0f, faderMidY = 285.0f, faderTravel = 200.0f;
// Only the size counts here: description() centres a copy on each fader, and the sprite and its
// shadow take their dimensions from it.
const R faderCap { 0.0f, 0.0f, 44.0f, 26.0f };
// Runs parallel to bandLabels: index i picks the parameter, the printed label and the control's
// name for one fader. Both arrays must keep the same order and the ten entries that the loops
// count on.
const char* const bandIds[] { "fx3b31", "fx3b62", "fx3b125", "fx3b250", "fx3b500",
                              "fx3b1k", "fx3b2k", "fx3b4k",  "fx3b8k",  "fx3b16k" };
// Printed as written, but put in capitals for the control names, so "1k" gives the key "EQ 1K".
const char* const bandLabels[] { "31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k" };

constexpr float knobSize = 96.0f;
// The frame count must be a multiple of the columns, because knobStrip gets its rows by integer
// division. 64 over 8 gives 8 full rows; 60 frames would give 7 rows and leave the last four
// outside the image.
constexpr int knobFrames = 64, knobColumns = 8;
// Knobs are placed by their centres, which lets a row share one y and lets knobScale set its marks
// round the same point.
R knobAt (float cx, float cy)
{
    return R (knobSize, knobSize).withCentre ({ cx, cy });
}
const R lowCut = knobAt (1392.0f, 290.0f), highCut = knobAt (1546.0f, 290.0f);
const R dechugBand = knobAt (540.0f, 600.0f), dechugAmount = knobAt (682.0f, 600.0f);
const R deharshBand = knobAt (1336.0f, 600.0f), deharshAmount = knobAt (1474.0f, 600.0f);
// The band legend under the dechugger's band knob, and the plain strip below it that the device
// copies over the legend before printing its own.
const R bandLegend { 510.0f, 688.0f, 60.0f, 12.0f };
// A size without a place. It also sets the dimensions of the switch sprite, which both switches
// share, so they cannot differ in size.
const R switchSize { 0.0f, 0.0f, 40.0f, 64.0f };
// These coordinates are top left corners, unlike the centres given to the knobs: the first switch
// covers x 792 to 832 and y 590 to 654.
const R dechugSwitch = switchSize.withPosition (792.0f, 590.0f),
        deharshSwitch = switchSize.withPosition (1580.0f, 590.0f);
// Used both for the socket in the base and for the lamp's described bounds, which keeps the lit
// sprite centred in its socket. The dechugger's switch gets its lamp at (812, 560).
R lampAbove (const R& s)
{
    return R (26.0f, 26.0f).withCentre ({ s.getCentreX(), s.getY() - 30.0f });
}
// One value serves as the printed figure, as part of the control's name and as its threshold in
// decibels. The loops over the reduction lamps expect four entries, and lampColours in
// description() follows the same order.
constexpr int reductionSteps[] { 1, 3, 6, 10 };
// Centres fall at x 322, 366, 410 and 454. A pitch of 44 leaves 18 units between the 26-unit
// lamps.
R reductionLamp (int i)
{
    return R (26.0f, 26.0f).withCentre ({ 322.0f + 44.0f * (float) i, 740.0f });
}

// The colour of the printing on the face; lesser labels and marks use it with a lower alpha.
const juce::Colour ink (0xffe1deda);

//==============================================================================
// Control sprites.
juce::Image knobStrip()
{
    // Must stay at knobSize times 1.5, as the knob's shadow is drawn at that scale too: 96 units
    // make 144 pixels a frame, and the whole sheet is 1152 pixels square.
    constexpr int size = 144; // 1.5 pixels per unit
    const float c = size * 0.5f, r = size * 0.41f;
    auto strip = newImage (size * knobColumns, size * (knobFrames / knobColumns));
    juce::Graphics g (strip);
    for (int k = 0; k < knobFrames; ++k)
    {
        // setOrigin adds to the origin already in force, so the state has to be restored after
        // each frame or the offsets would pile up.
        juce::Graphics::ScopedSaveState save (g);
        // Frames run left to right, then down: frame 10 is column 2 of row 1, at pixel (288, 144).
        g.setOrigin ((k % knobColumns) * size, (k / knobColumns) * size);
        // Frame 0 stands at -150 degrees and frame 63 at +150, about 4.76 degrees apart. As the
        // count is even, no frame points straight up: frames 31 and 32 lie 2.38 degrees to either
        // side. knobScale uses the same sweep, so the two must change together.
        const float angle = juce::degreesToRadians (-150.0f + 300.0f * (float) k / (float) (knobFrames - 1));
        // Skirt: a black anodised cylinder with fine flutes, lit from the upper left.
        juce::ColourGradient skirt (juce::Colour (0xff4a4b50), c - r, c - r, juce::Colour (0xff070708), c + r * 0.7f,
                                    c + r, false);
        // The gradient ignores the frame's angle: the light stays where it is while the flutes and
        // pointer turn through it.
        g.setGradientFill (skirt);
        g.fillEllipse (c - r, c - r, 2.0f * r, 2.0f * r);
        for (int i = 0; i < 48; ++i)
        {
            // The flutes turn with the knob, 7.5 degrees apart. This angle counts from the x axis
            // and the pointer's from the top, but that quarter turn is exactly 12 flutes, so the
            // pattern comes out the same.
            const float a = angle + 2.0f * pi * (float) i / 48.0f;
            // 1 where a flute faces the light at the upper left, -1 on the far side; both atan2
            // arguments are negative because y grows downward.
            const float facing = std::cos (a - std::atan2 (-0.6f, -0.42f));
            // Squaring keeps the highlight narrow: alpha is 0.25 facing the light, 0.1 at a cosine
            // of 0.5 and 0.05 near the turn. The far side darkens linearly up to 0.3.
            g.setColour (facing > 0.0f ? juce::Colours::white.withAlpha (0.05f + 0.2f * facing * facing)
                                       : juce::Colours::black.withAlpha (0.3f * -facing));
            // The flutes start at 0.84 of the radius, beyond the face drawn next at 0.8, so the
            // face does not cover them.
            g.drawLine (c + std::cos (a) * r * 0.84f, c + std::sin (a) * r * 0.84f, c + std::cos (a) * r * 0.99f,
                        c + std::sin (a) * r * 0.99f, 1.6f);
        }
        // Top: a dished face with a satin ring and the white pointer line.
        const float top = r * 0.8f;
        juce::ColourGradient face (juce::Colour (0xff2e2f33), c - top, c - top, juce::Colour (0xff101012), c + top,
                                   c + top, false);
        g.setGradientFill (face);
        g.fillEllipse (c - top, c - top, 2.0f * top, 2.0f * top);
        juce::ColourGradient ring (juce::Colour (0xffd9dbe0), c - top, c - top, juce::Colour (0xff4b4d52), c + top,
                                   c + top, false);
        g.setGradientFill (ring);
        g.drawEllipse (c - top, c - top, 2.0f * top, 2.0f * top, 2.2f);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.22f), c - top * 0.5f, c - top * 0.6f,
                                    juce::Colours::white.withAlpha (0.0f), c + top * 0.3f, c + top * 0.4f, true);
        g.setGradientFill (sheen);
        g.fillEllipse (c - top, c - top, 2.0f * top, 2.0f * top);
        // Angle zero points up and positive angles turn clockwise, hence sine for x and a negated
        // cosine for y. knobScale follows the same convention.
        const float px = std::sin (angle), py = -std::cos (angle);
        juce::Path pointer;
        pointer.startNewSubPath (c + px * top * 0.25f, c + py * top * 0.25f);
        pointer.lineTo (c + px * top * 0.92f, c + py * top * 0.92f);
        // The dark stroke goes first and is 2.5 pixels wider, which leaves a rim of 1.25 pixels on
        // each side of the white pointer.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (pointer,
                      juce::PathStrokeType (6.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colour (0xfff3efe6));
        g.strokePath (pointer,
                      juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return strip;
}

// A soft round shadow for a control of `size` units, drawn at `scale` pixels per unit into an
// image `reach` units larger on every side.
juce::Image roundShadow (float size, float reach, float scale)
{
    // For a 96-unit knob with a reach of 20 at 1.5 pixels per unit this gives 204 pixels. The
    // reach must equal the one passed to shadowFor, or the shadow will be stretched over bounds of
    // another size.
    const int px = (int) std::lround ((size + 2.0f * reach) * scale);
    auto image = newImage (px, px);
    juce::Graphics g (image);
    juce::Path disc;
    // 0.82 is twice the 0.41 radius of the skirt in knobStrip, so the disc has the size of the
    // drawn knob and not of its frame.
    const float d = size * 0.82f * scale;
    disc.addEllipse ((float) px * 0.5f - d * 0.5f, (float) px * 0.5f - d * 0.5f, d, d);
    // No offset is drawn in: the shadow stays centred in its image, and the described bounds carry
    // the shift.
    softShadow (g, disc, 9.0f * scale, {}, 0.85f);
    return image;
}

juce::Image faderCapImage()
{
    // Two pixels per unit, which makes the cap 88 by 52 pixels. Every measure below is in pixels.
    constexpr float s = 2.0f;
    const int w = (int) (faderCap.getWidth() * s), h = (int) (faderCap.getHeight() * s);
    auto image = newImage (w, h);
    juce::Graphics g (image);
    const R body (2.0f, 2.0f, (float) w - 4.0f, (float) h - 4.0f);
    juce::ColourGradient grad (juce::Colour (0xff5a5b60), 0.0f, body.getY(), juce::Colour (0xff141416), 0.0f,
                               body.getBottom(), false);
    // Two stops close together make the shade change sharply at the middle, so the cap seems to
    // fold under the index line.
    grad.addColour (0.48, juce::Colour (0xff2c2d31));
    grad.addColour (0.52, juce::Colour (0xff1b1c1f));
    g.setGradientFill (grad);
    g.fillRoundedRectangle (body, 6.0f);
    // Ridges on the grip, and the white index line across the middle.
    for (int i = 0; i < 5; ++i)
    {
        const float y = body.getY() + 7.0f + (float) i * 4.0f;
        // Leaves the index line room. The rows fall at y 9, 13, 17, 21 and 25 and the centre is
        // 26, so the last one is dropped and four are drawn.
        if (std::abs (y - body.getCentreY()) < 4.0f)
            continue;
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillRect (body.getX() + 5.0f, y, body.getWidth() - 10.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (body.getX() + 5.0f, y + 1.0f, body.getWidth() - 10.0f, 1.0f);
    }
    g.setColour (juce::Colour (0xfff4f0e6));
    g.fillRect (body.getX() + 3.0f, body.getCentreY() - 1.5f, body.getWidth() - 6.0f, 3.0f);
    juce::Path edge;
    edge.addRoundedRectangle (body, 6.0f);
    bevel (g, edge, 2.0f, 0.45f, 0.6f);
    return image;
}

juce::Image capShadow()
{
    constexpr float s = 2.0f;
    // The margin of 14 units appears three times: here, in the path's position below and as the
    // reach that description() gives for this shadow. The image comes out 144 by 108 pixels.
    const R area = faderCap.expanded (14.0f);
    auto image = newImage ((int) (area.getWidth() * s), (int) (area.getHeight() * s));
    juce::Graphics g (image);
    juce::Path p;
    p.addRoundedRectangle (14.0f * s, 14.0f * s, faderCap.getWidth() * s, faderCap.getHeight() * s, 6.0f * s);
    softShadow (g, p, 6.0f * s, {}, 0.85f);
    return image;
}

// A rocker in its bezel, two frames: off (upper half pressed in) and on (lower half in, the red
// bar lit).
juce::Image rocker (const R& size)
{
    // Only the width and height of the argument matter, so powerRocker can be passed with its
    // place on the canvas still in it.
    constexpr float s = 2.0f;
    const int w = (int) (size.getWidth() * s), h = (int) (size.getHeight() * s);
    // Frames are stacked downward in one column, as the described count of 2 frames in 1 column
    // says. The power rocker's sheet is 112 by 392 pixels, a switch's 80 by 256.
    auto image = newImage (w, h * 2);
    juce::Graphics g (image);
    for (int frame = 0; frame < 2; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * h);
        const bool on = frame == 1;
        const R bezel (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f);
        juce::ColourGradient rim (juce::Colour (0xff3b3c41), 0.0f, 0.0f, juce::Colour (0xff0b0b0c), 0.0f, (float) h,
                                  false);
        g.setGradientFill (rim);
        g.fillRoundedRectangle (bezel, 8.0f);
        const R pad = bezel.reduced (7.0f);
        g.setColour (juce::Colour (0xff050506));
        g.fillRoundedRectangle (pad, 5.0f);
        // The paddle tilts: the pressed half sits deep and dark, the raised half catches the light.
        const R upper = pad.withHeight (pad.getHeight() * 0.5f), lower = upper.translated (0.0f, upper.getHeight());
        // Shades one half of the paddle. A raised half gets the lighter gradient and a bright line
        // along its top edge; the other is dark and has no line. topHalf only adjusts the inset
        // and the line's position.
        const auto half = [&] (const R& r, bool raised, bool topHalf)
        {
            juce::ColourGradient grad (raised ? juce::Colour (0xff55565c) : juce::Colour (0xff1b1c1f), 0.0f, r.getY(),
                                       raised ? juce::Colour (0xff26272b) : juce::Colour (0xff101012), 0.0f,
                                       r.getBottom(), false);
            g.setGradientFill (grad);
            g.fillRoundedRectangle (r.reduced (2.0f, topHalf ? 2.0f : 1.0f), 4.0f);
            if (raised)
            {
                g.setColour (juce::Colours::white.withAlpha (0.3f));
                g.fillRect (r.getX() + 5.0f, topHalf ? r.getY() + 3.0f : r.getY() + 1.0f, r.getWidth() - 10.0f, 1.5f);
            }
        };
        // The two flags are opposites, so exactly one half is raised in each frame: the upper one
        // in frame 0, the lower one in frame 1.
        half (upper, ! on, true);
        half (lower, on, false);
        // The lit mark on the "on" half.
        const R mark = R (pad.getWidth() * 0.42f, 5.0f).withCentre (lower.getCentre());
        // The halo has to come before the bar, which is painted in both frames and would otherwise
        // be tinted by it.
        if (on)
        {
            g.setColour (juce::Colour (0x60ff3020));
            g.fillRoundedRectangle (mark.expanded (5.0f), 5.0f);
        }
        g.setColour (on ? juce::Colour (0xffff4a33) : juce::Colour (0xff4a1a16));
        g.fillRoundedRectangle (mark, 2.5f);
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillRoundedRectangle (R (pad.getWidth() * 0.3f, 3.0f).withCentre (upper.getCentre()), 1.5f);
        juce::Path edge;
        edge.addRoundedRectangle (bezel, 8.0f);
        bevel (g, edge, 2.0f, 0.35f, 0.6f);
    }
    return image;
}

juce::Image rockerShadow (const R& size)
{
    constexpr float s = 2.0f;
    // The zero origin drops the rocker's place on the canvas. The margin of 16 must match the
    // shadow bounds in description(), both for the switches and for the power rocker.
    const R area = size.withZeroOrigin().expanded (16.0f);
    auto image = newImage ((int) (area.getWidth() * s), (int) (area.getHeight() * s));
    juce::Graphics g (image);
    juce::Path p;
    p.addRoundedRectangle (16.0f * s, 16.0f * s, size.getWidth() * s, size.getHeight() * s, 8.0f * s);
    softShadow (g, p, 7.0f * s, {}, 0.8f);
    return image;
}

// A lamp lens, two frames: dark and lit with its glow inside the frame.
juce::Image lamp (juce::Colour colour)
{
    // Tied to the 26-unit lamp rectangles used by powerLamp, lampAbove and reductionLamp.
    constexpr int size = 78; // 3 pixels per unit over 26 units
    auto image = newImage (size, size * 2);
    juce::Graphics g (image);
    for (int frame = 0; frame < 2; ++frame)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (0, frame * size);
        // The lens radius is 0.24 of the frame, or 6.24 units, just inside the 6.74-unit dark
        // opening that lampSocket paints. The rest of the frame is room for the glow.
        const float c = size * 0.5f, r = size * 0.24f;
        if (frame == 1)
        {
            // The glow reaches zero alpha at half the frame's size, exactly at the edge, so
            // neither a square outline nor a spill into the other frame appears.
            juce::ColourGradient glow (colour.withAlpha (0.6f), c, c, colour.withAlpha (0.0f), c + size * 0.5f, c,
                                       true);
            g.setGradientFill (glow);
            g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);
        }
        // The dark frame keeps a trace of the lamp's hue by darkening and greying the same colour,
        // so an unlit red lamp still differs from an unlit green one.
        const auto body = frame == 1 ? colour : colour.darker (2.2f).withMultipliedSaturation (0.6f);
        juce::ColourGradient dome (frame == 1 ? colour.brighter (0.9f) : body.brighter (0.4f), c - r * 0.3f,
                                   c - r * 0.4f, body.darker (frame == 1 ? 0.3f : 0.8f), c + r, c + r, true);
        g.setGradientFill (dome);
        g.fillEllipse (c - r, c - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha (frame == 1 ? 0.85f : 0.45f));
        g.fillEllipse (c - r * 0.55f, c - r * 0.62f, r * 0.5f, r * 0.34f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (c - r, c - r, 2.0f * r, 2.0f * r, 1.5f);
    }
    return image;
}

//==============================================================================
// The base: the case, the unit's face and its printing.
void lampSocket (juce::Graphics& g, const R& lampBounds)
{
    // Takes the same rectangle as the lamp sprite that lies over it. For 26 units the chrome ring
    // has a radius of 9.36 and its dark opening one of 6.74.
    const auto c = lampBounds.getCentre();
    const float r = lampBounds.getWidth() * 0.36f;
    juce::ColourGradient chrome (juce::Colour (0xfff0f0f2), c.x - r, c.y - r, juce::Colour (0xff34353a), c.x + r,
                                 c.y + r, false);
    chrome.addColour (0.5, juce::Colour (0xff8e9096));
    g.setGradientFill (chrome);
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xff080809));
    g.fillEllipse (c.x - r * 0.72f, c.y - r * 0.72f, r * 1.44f, r * 1.44f);
}

void screenWell (juce::Graphics& g, const R& s)
{
    // A bezel of black glass round the display, set into the face.
    const auto bezel = s.expanded (12.0f);
    juce::Path outer;
    outer.addRoundedRectangle (bezel, 10.0f);
    // The pale glow must come before the bezel is filled: what lies under the bezel is then
    // covered and just a faint light rim is left round it.
    softShadow (g, outer, 4.0f, { 0.0f, -1.0f }, 0.5f, juce::Colours::white.withAlpha (0.15f));
    g.setColour (juce::Colour (0xff0c0c0e));
    g.fillPath (outer);
    innerShadow (g, outer, 8.0f, 0.9f);
    juce::ColourGradient glass (juce::Colours::white.withAlpha (0.14f), bezel.getX(), bezel.getY(),
                                juce::Colours::white.withAlpha (0.0f), bezel.getX() + bezel.getWidth() * 0.4f,
                                bezel.getBottom(), false);
    g.setGradientFill (glass);
    g.fillRoundedRectangle (bezel.reduced (2.0f), 8.0f);
    g.setColour (juce::Colour (0xff060607));
    // Painted after the glass sheen, so the sheen stays on the bezel and the display area is
    // plain. This rectangle is the one the description lists under "screens".
    g.fillRoundedRectangle (s, 6.0f);
    bevel (g, outer, 1.5f, 0.25f, 0.6f);
}

// Prints the marks, end labels and caption round a knob. It needs at least two marks, since the
// step divides by marks - 1, and an odd count if the long middle mark is to stand straight up.
void knobScale (juce::Graphics& g, const R& knob, int marks, const juce::String& low, const juce::String& high,
                const juce::String& caption)
{
    const auto c = knob.getCentre();
    // For a 96-unit knob the marks start 57 units from the centre, 9 beyond the sprite's frame, so
    // the turning knob does not cover them.
    const float radius = knob.getWidth() * 0.5f + 9.0f;
    for (int i = 0; i < marks; ++i)
    {
        // The same sweep as the frames in knobStrip. Eleven marks stand 30 degrees apart, and mark
        // 5 is at zero.
        const float a = juce::degreesToRadians (-150.0f + 300.0f * (float) i / (float) (marks - 1));
        const bool major = i == 0 || i == marks - 1 || i == marks / 2;
        const float inner = radius - (major ? 1.0f : 0.0f), outer = radius + (major ? 8.0f : 5.0f);
        g.setColour (ink.withAlpha (major ? 0.9f : 0.6f));
        g.drawLine (c.x + std::sin (a) * inner, c.y - std::cos (a) * inner, c.x + std::sin (a) * outer,
                    c.y - std::cos (a) * outer, major ? 2.0f : 1.4f);
    }
    const auto small = sans (13.0f, true, 0.02f);
    // The end marks lie at half the radius sideways and 0.87 of it down; 0.72 and 0.95 put the
    // labels just outside them. An empty string leaves that end blank.
    printed (g, low, small, R (50.0f, 16.0f).withCentre ({ c.x - radius * 0.72f, c.y + radius * 0.95f }),
             juce::Justification::centred, ink.withAlpha (0.85f), 0.0f);
    printed (g, high, small, R (50.0f, 16.0f).withCentre ({ c.x + radius * 0.72f, c.y + radius * 0.95f }),
             juce::Justification::centred, ink.withAlpha (0.85f), 0.0f);
    printed (g, caption, sans (17.0f, true, 0.12f), R (160.0f, 20.0f).withCentre ({ c.x, knob.getY() - 30.0f }),
             juce::Justification::centred, ink, 0.0f);
}

// Paints from back to front: floor shadow, covered case, edging, dark opening, rails and corners.
// drawFace must follow, since the unit covers most of the opening and rails.
void drawCase (juce::Graphics& g)
{
    juce::Path shape;
    shape.addRoundedRectangle (caseBody, 16.0f);
    juce::ColourGradient floor (juce::Colour (0xb0000000), caseBody.getCentreX(), caseBody.getBottom(),
                                juce::Colour (0x00000000), caseBody.getCentreX() + 900.0f, caseBody.getBottom(), true);
    g.setGradientFill (floor);
    g.fillEllipse (caseBody.getX() - 10.0f, caseBody.getBottom() - 40.0f, caseBody.getWidth() + 20.0f, 100.0f);
    softShadow (g, shape, 14.0f, { 4.0f, 12.0f }, 0.8f);
    {
        // The clip trims the square sheet of covering to the rounded case. It has to be lifted
        // afterwards, as the corner pieces stick out 7 units beyond the case.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        place (g,
               materials::tolex ((int) caseBody.getWidth() + 2, (int) caseBody.getHeight() + 2,
                                 juce::Colour (0xff151413), 5.0f, 611U),
               (int) caseBody.getX(), (int) caseBody.getY());
        edgeShade (g, shape, 18.0f, 0.45f, {});
    }
    // Aluminium edging round the opening and ball corners.
    const auto opening = panel.expanded (6.0f, 18.0f);
    // One sheet of metal serves the four bars, so they share a grain and a colour.
    const auto edging = materials::brushedMetal ((int) caseBody.getWidth(), 40, juce::Colour (0xffb9bcc2), 0.6f, 612U);
    for (const auto& bar :
         { R (opening.getX() - 16.0f, opening.getY() - 16.0f, opening.getWidth() + 32.0f, 14.0f),
           R (opening.getX() - 16.0f, opening.getBottom() + 2.0f, opening.getWidth() + 32.0f, 14.0f) })
        materials::plate (g, bar, 3.0f, edging, 3.0f);
    // The side bars run from y 64 to 866, precisely the gap between the top and bottom bars, so
    // the frame closes without overlap.
    for (const auto& bar : { R (opening.getX() - 16.0f, opening.getY() - 2.0f, 14.0f, opening.getHeight() + 4.0f),
                             R (opening.getRight() + 2.0f, opening.getY() - 2.0f, 14.0f, opening.getHeight() + 4.0f) })
        materials::plate (g, bar, 3.0f, edging, 3.0f);
    juce::Path hole;
    hole.addRoundedRectangle (opening, 4.0f);
    g.setColour (juce::Colour (0xff050505));
    g.fillPath (hole);
    innerShadow (g, hole, 10.0f, 0.9f);
    // Rack rails with their holes, seen above and below the unit.
    for (const float x : { opening.getX() + 4.0f, opening.getRight() - 4.0f - 50.0f })
    {
        g.setColour (juce::Colour (0xff2b2c30));
        g.fillRect (x, opening.getY(), 50.0f, opening.getHeight());
        // The opening is 18 units taller than the panel at each end, which leaves one hole showing
        // on each side: the first, at y 72, and the last, at y 852. Those between are hidden by
        // the face.
        for (float y = opening.getY() + 6.0f; y < opening.getBottom(); y += 19.5f)
        {
            g.setColour (juce::Colour (0xff050506));
            g.fillRoundedRectangle (x + 18.0f, y, 14.0f, 10.0f, 2.0f);
        }
    }
    for (const auto& corner :
         { caseBody.getTopLeft(), caseBody.getTopRight(), caseBody.getBottomLeft(), caseBody.getBottomRight() })
    {
        // Moves each centre 22 units inward from its corner. 900 and 400 merely tell left from
        // right and top from bottom, and would need another look if the case were moved far. With
        // 58 units across, a piece overhangs the case by 7 and hides the joints of the edging.
        const R ball = R (58.0f, 58.0f)
                           .withCentre (corner
                                        + juce::Point<float> (corner.x < 900.0f ? 22.0f : -22.0f,
                                                              corner.y < 400.0f ? 22.0f : -22.0f));
        juce::Path p;
        p.addRoundedRectangle (ball, 14.0f);
        softShadow (g, p, 6.0f, shadowOffset (4.0f), 0.7f);
        juce::ColourGradient chrome (juce::Colour (0xfff4f4f6), ball.getX(), ball.getY(), juce::Colour (0xff303136),
                                     ball.getRight(), ball.getBottom(), false);
        chrome.addColour (0.45, juce::Colour (0xffa8aab0));
        g.setGradientFill (chrome);
        g.fillPath (p);
        bevel (g, p, 1.5f, 0.5f, 0.6f);
        juce::ColourGradient dome (juce::Colours::white, ball.getCentreX() - 8.0f, ball.getCentreY() - 8.0f,
                                   juce::Colour (0xff45464b), ball.getCentreX() + 12.0f, ball.getCentreY() + 12.0f,
                                   true);
        g.setGradientFill (dome);
        g.fillEllipse (R (28.0f, 28.0f).withCentre (ball.getCentre()));
    }
}

void drawFace (juce::Graphics& g)
{
    juce::Path face;
    face.addRoundedRectangle (panel, 6.0f);
    softShadow (g, face, 8.0f, shadowOffset (5.0f), 0.8f);
    {
        // The clip rounds the metal sheet's corners. The bevel comes after it is released, so that
        // its stroke along the outline is not cut.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (face);
        place (g,
               materials::brushedMetal ((int) panel.getWidth(), (int) panel.getHeight(), juce::Colour (0xff303136),
                                        0.75f, 613U),
               (int) panel.getX(), (int) panel.getY());
        // The ears are bent from the same plate: a crease and their slotted holes.
        for (const float x : { panel.getX() + earWidth, panel.getRight() - earWidth })
        {
            // A dark line with a thin light one to its right reads as a fold in the metal.
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRect (x - 1.0f, panel.getY(), 2.0f, panel.getHeight());
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillRect (x + 1.0f, panel.getY(), 1.0f, panel.getHeight());
        }
    }
    bevel (g, face, 2.0f, 0.4f, 0.7f);
    for (const float x : { panel.getX() + earWidth * 0.5f, panel.getRight() - earWidth * 0.5f })
        for (const float y : { panel.getY() + 70.0f, panel.getBottom() - 70.0f })
        {
            juce::Path slot;
            slot.addRoundedRectangle (x - 16.0f, y - 8.0f, 32.0f, 16.0f, 8.0f);
            g.setColour (juce::Colour (0xff050506));
            g.fillPath (slot);
            innerShadow (g, slot, 4.0f, 0.8f);
            // The screw sits 3 units toward the middle of the unit, off the slot's centre. The
            // last argument depends on the position, so the four screws do not share one value.
            materials::screw (g, x + (x < 900.0f ? 3.0f : -3.0f), y, 15.0f, x * 0.013f + y * 0.02f);
        }
    // Handles on the ears.
    for (const float x : { panel.getX() + earWidth * 0.5f, panel.getRight() - earWidth * 0.5f })
    {
        juce::Path handle;
        // The handles run from y 234 to 696, clear of the mounting slots centred at y 154 and 776.
        handle.addRoundedRectangle (x - 11.0f, panel.getY() + 150.0f, 22.0f, panel.getHeight() - 300.0f, 11.0f);
        softShadow (g, handle, 8.0f, shadowOffset (9.0f), 0.8f);
        juce::ColourGradient metal (juce::Colour (0xfff2f2f4), x - 11.0f, 0.0f, juce::Colour (0xff3a3b40), x + 11.0f,
                                    0.0f, false);
        metal.addColour (0.35, juce::Colour (0xffc5c7cc));
        metal.addColour (0.6, juce::Colour (0xff74767c));
        g.setGradientFill (metal);
        g.fillPath (handle);
        bevel (g, handle, 1.2f, 0.4f, 0.6f);
    }

    // Section rules and titles.
    const float left = panel.getX() + earWidth + 26.0f, right = panel.getRight() - earWidth - 26.0f;
    // Dark rules come first, then thin light ones directly below or to the right, so the lines
    // look cut into the face. The rules split the equaliser from the lower half and, at x 895, the
    // dechugger from the deharsher.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (left, 462.0f, right - left, 2.0f);
    g.fillRect (895.0f, 478.0f, 2.0f, 340.0f);
    g.setColour (ink.withAlpha (0.22f));
    g.fillRect (left, 464.0f, right - left, 1.0f);
    g.fillRect (897.0f, 478.0f, 1.0f, 340.0f);
    const auto title = sans (19.0f, true, 0.22f);
    printed (g, "CONTOUR EQUALISER", title, { left, 100.0f, 400.0f, 24.0f }, juce::Justification::centredLeft, ink,
             0.0f);
    printed (g, "DECHUGGER", title, { left, 474.0f, 300.0f, 24.0f }, juce::Justification::centredLeft, ink, 0.0f);
    printed (g, "DEHARSHER", title, { 922.0f, 474.0f, 300.0f, 24.0f }, juce::Justification::centredLeft, ink, 0.0f);
    auto mark = textPath ("KAV", sans (34.0f, true, 0.04f), 0.0f, 0.0f);
    // The shear comes before the move because it works about the origin, where the letters'
    // baseline lies. After the move it would also push the whole mark about 28 units left, 0.22
    // times 128.
    mark.applyTransform (juce::AffineTransform::shear (-0.22f, 0.0f).translated (right - 150.0f, 128.0f));
    materials::chromeLettering (g, mark, 2.0f);
    printed (g, "POST RACK", sans (15.0f, true, 0.3f), { right - 150.0f, 134.0f, 150.0f, 18.0f },
             juce::Justification::centredRight, ink.withAlpha (0.8f), 0.0f);

    // Equaliser: power, the fader slots with their scale, the cut filters.
    lampSocket (g, powerLamp());
    const auto small = sans (13.0f, true, 0.06f);
    printed (g, "ON", small, powerLamp().translated (0.0f, 30.0f).withHeight (16.0f).expanded (10.0f, 0.0f),
             juce::Justification::centred, ink.withAlpha (0.85f), 0.0f);
    {
        juce::Path seat;
        // Four units of dark seat show round the drawn rocker. It follows powerRocker, the full
        // size, and not the smaller described one.
        seat.addRoundedRectangle (powerRocker.expanded (4.0f), 10.0f);
        g.setColour (juce::Colour (0xff0a0a0b));
        g.fillPath (seat);
        innerShadow (g, seat, 5.0f, 0.8f);
    }
    printed (g, "POWER", small,
             { powerRocker.getX() - 20.0f, powerRocker.getBottom() + 10.0f, powerRocker.getWidth() + 40.0f, 16.0f },
             juce::Justification::centred, ink.withAlpha (0.85f), 0.0f);
    for (int i = 0; i < 10; ++i)
    {
        const float x = faderX0 + faderStep * (float) i;
        juce::Path slot;
        // The slot runs 8 units past the travel at both ends, from y 177 to 393.
        slot.addRoundedRectangle (x - 4.0f, faderMidY - faderTravel * 0.5f - 8.0f, 8.0f, faderTravel + 16.0f, 4.0f);
        g.setColour (juce::Colour (0xff040405));
        g.fillPath (slot);
        innerShadow (g, slot, 3.0f, 0.9f);
        g.setColour (ink.withAlpha (0.16f));
        g.fillRect (x + 4.5f, faderMidY - faderTravel * 0.5f - 6.0f, 1.0f, faderTravel + 14.0f);
        printed (g, bandLabels[i], small, R (60.0f, 16.0f).withCentre ({ x, faderMidY + faderTravel * 0.5f + 36.0f }),
                 juce::Justification::centred, ink.withAlpha (0.9f), 0.0f);
        // Nine marks over 200 units stand 25 apart, 3 dB each on the printed scale of +12 to -12.
        // The even ones are longer and line up with the figures; the fifth, at 0 dB, is the
        // brightest.
        for (int m = 0; m <= 8; ++m)
        {
            const float y = faderMidY - faderTravel * 0.5f + faderTravel * (float) m / 8.0f;
            const float len = m % 2 == 0 ? 9.0f : 5.0f;
            g.setColour (ink.withAlpha (m == 4 ? 0.8f : 0.4f));
            g.fillRect (x - 14.0f - len, y - 0.6f, len, 1.2f);
            g.fillRect (x + 14.0f, y - 0.6f, len, 1.2f);
        }
    }
    const char* const decibels[] { "+12", "+6", "0", "-6", "-12" };
    for (int m = 0; m < 5; ++m)
    {
        // Step m of 4 falls on mark 2m of the 8 steps above, so "+6" stands at y 235 beside the
        // third mark. The figures are printed on both sides of the fader bank, at x 384 and 1270.
        const float y = faderMidY - faderTravel * 0.5f + faderTravel * (float) m / 4.0f;
        for (const float x : { faderX0 - 56.0f, faderX0 + 9.0f * faderStep + 56.0f })
            printed (g, decibels[m], small, R (40.0f, 16.0f).withCentre ({ x, y }), juce::Justification::centred,
                     ink.withAlpha (0.75f), 0.0f);
    }
    printed (g, "dB", small, R (40.0f, 16.0f).withCentre ({ faderX0 - 56.0f, faderMidY - faderTravel * 0.5f - 26.0f }),
             juce::Justification::centred, ink.withAlpha (0.75f), 0.0f);
    printed (g, "Hz", small, R (40.0f, 16.0f).withCentre ({ faderX0 - 56.0f, faderMidY + faderTravel * 0.5f + 36.0f }),
             juce::Justification::centred, ink.withAlpha (0.75f), 0.0f);
    knobScale (g, lowCut, 11, "20", "1k", "LOW CUT");
    knobScale (g, highCut, 11, "1k", "20k", "HIGH CUT");

    // Dechugger and deharsher: screens, knobs, switches, the reduction lamps.
    for (const auto& s : screens)
        screenWell (g, s);
    // The end labels stay blank because this knob's range is printed in bandLegend below it.
    knobScale (g, dechugBand, 11, "", "", "BAND");
    knobScale (g, dechugAmount, 11, "0", "10", "AMOUNT");
    knobScale (g, deharshBand, 11, "1k", "16k", "BAND");
    knobScale (g, deharshAmount, 11, "0", "10", "AMOUNT");
    // Printed as the device prints a band range over it, so both read the same.
    {
        const auto f = sans (10.0f, true);
        const juce::String legend ("100 - 500 Hz");
        const float width = f.getStringWidthFloat (legend);
        // Narrows the legend only when it is too wide, never widens it. A text of 72.5 units in
        // the 58 available would give 0.8.
        const float squeeze = std::min (1.0f, (bandLegend.getWidth() - 2.0f) / width);
        juce::Graphics::ScopedSaveState save (g);
        // Scales x alone about the legend's centre, so the text keeps its height and stays under
        // the knob. The saved state ends with this block, or the labels after it would be squeezed
        // as well.
        g.addTransform (juce::AffineTransform::scale (squeeze, 1.0f, bandLegend.getCentreX(), 0.0f));
        // The box is widened by the same factor, so that scaling brings it back to the legend's
        // width: at 0.8, 60 / 0.8 = 75 units shrink to 60.
        text (g, legend, f, bandLegend.withSizeKeepingCentre (bandLegend.getWidth() / squeeze, bandLegend.getHeight()),
              juce::Justification::centred, ink);
    }
    for (const auto& s : { dechugSwitch, deharshSwitch })
    {
        juce::Path seat;
        seat.addRoundedRectangle (s.expanded (4.0f), 10.0f);
        g.setColour (juce::Colour (0xff0a0a0b));
        g.fillPath (seat);
        innerShadow (g, seat, 5.0f, 0.8f);
        lampSocket (g, lampAbove (s));
        printed (g, "ON", small, R (60.0f, 16.0f).withCentre ({ s.getCentreX(), s.getBottom() + 18.0f }),
                 juce::Justification::centred, ink.withAlpha (0.85f), 0.0f);
    }
    // Centred on y 740, the line on which the reduction lamps stand, and starting at the first
    // screen's left edge.
    printed (g, "REDUCTION", small, { 160.0f, 732.0f, 120.0f, 16.0f }, juce::Justification::centredLeft,
             ink.withAlpha (0.85f), 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        lampSocket (g, reductionLamp (i));
        printed (g, juce::String (reductionSteps[i]), small,
                 reductionLamp (i).translated (0.0f, 24.0f).withHeight (16.0f), juce::Justification::centred,
                 ink.withAlpha (0.85f), 0.0f);
    }
    printed (g, "dB", small, { reductionLamp (3).getRight() + 4.0f, 764.0f, 30.0f, 16.0f },
             juce::Justification::centredLeft, ink.withAlpha (0.85f), 0.0f);
}

//==============================================================================
Json rect (const R& r)
{
    // Rounds in double, because a float widened to double would print a long tail of digits in the
    // JSON. A width of 62.857 is written as 62.86.
    const auto round2 = [] (float v) { return std::round ((double) v * 100.0) / 100.0; };
    return Json::array ({ round2 (r.getX()), round2 (r.getY()), round2 (r.getWidth()), round2 (r.getHeight()) });
}

Json shadowFor (const char* asset, const R& bounds, float reach, juce::Point<float> offset)
{
    // Grows the control by the margin drawn into the shadow image, then shifts it by the light's
    // offset. The low cut knob at (1344, 242), 96 wide, gets a shadow at (1328, 232), 136 wide.
    return { { "asset", asset }, { "bounds", rect (bounds.expanded (reach) + offset) }, { "frames", 1 } };
}

Json control (const char* kind, Json binding, const R& bounds, const char* asset, int frames, int columns)
{
    // Nested pairs whose first item is a string become a JSON object, and the ordered type keeps
    // them in this sequence. The hit area starts out equal to the bounds; callers add or erase
    // keys on the returned copy.
    return { { "kind", kind },
             { "binding", std::move (binding) },
             { "bounds", rect (bounds) },
             { "asset", asset },
             { "frames", frames },
             { "columns", columns },
             { "hit_bounds", rect (bounds) } };
}

Json parameter (const char* id)
{
    return { { "parameter_id", id } };
}

Json description()
{
    // An ordered object, so the controls are written in the order they are added below.
    Json controls = Json::object();
    // The lamp first: the device places it from the power rocker's described rectangle.
    controls["EQ POWER LED"] =
        control ("led", parameter ("fx3On"), powerLamp(), "Post_Rack/controls/LED_GREEN.png", 2, 1);
    {
        // Drawn inverted: the device flips the power rocker's sense as it grows it.
        auto c = control ("rocker", parameter ("fx3On"), described (powerRocker), "Post_Rack/controls/POWER.png", 2, 1);
        // Belongs to the rocker alone: the lamp bound to the same parameter, described above, is
        // left as it is.
        c["invert"] = true;
        const auto d = described (powerRocker);
        // The shadow as it should look round the grown rocker: 16 units of margin, moved by (3,
        // 8), which gives (183, 236) and 88 by 130.
        const auto grownShadow = powerRocker.expanded (16.0f) + juce::Point<float> (3.0f, 8.0f);
        // Shrinks that shadow by 1.4 relative to the rocker's corner, giving about (194.71,
        // 266.29) and 62.86 by 92.86. Growing it again about the rocker's bottom centre, (224,
        // 342), leads back to the drawn place.
        const R shadow (d.getX() + (grownShadow.getX() - powerRocker.getX()) / 1.4f,
                        d.getY() + (grownShadow.getY() - powerRocker.getY()) / 1.4f, grownShadow.getWidth() / 1.4f,
                        grownShadow.getHeight() / 1.4f);
        c["shadow"] = { { "asset", "Post_Rack/shadows/POWER.png" }, { "bounds", rect (shadow) }, { "frames", 1 } };
        controls["EQ POWER"] = c;
    }
    for (int i = 0; i < 10; ++i)
    {
        // The described place is the middle of the travel, level with the 0 dB mark.
        const auto cap = faderCap.withCentre ({ faderX0 + faderStep * (float) i, faderMidY });
        auto c = control ("linear_fader", parameter (bandIds[i]), cap, "Post_Rack/controls/FADER.png", 1, 1);
        // control() copies the cap's rectangle in as the hit area, but that covers only 26 units
        // round the middle of a 200-unit travel, so the key is removed for faders.
        c.erase ("hit_bounds");
        c["travel"] = faderTravel;
        c["shadow"] = shadowFor ("Post_Rack/shadows/FADER.png", cap, 14.0f, { 2.0f, 7.0f });
        controls[juce::String ("EQ " + juce::String (bandLabels[i]).toUpperCase()).toStdString()] = c;
    }
    // Adds a knob and returns a pointer to the stored entry so that the caller can add keys.
    // Ordered JSON keeps its members in a vector, so a later insertion can move them: use the
    // pointer at once, as the dechugger's band does, and do not keep it.
    const auto knob = [&] (const char* name, const char* id, const R& bounds)
    {
        auto c = control ("knob", parameter (id), bounds, "Post_Rack/controls/KNOB.png", knobFrames, knobColumns);
        c["shadow"] = shadowFor ("Post_Rack/shadows/KNOB.png", bounds, 20.0f, { 4.0f, 10.0f });
        controls[name] = c;
        return &controls[name];
    };
    // Adds two controls bound to one parameter, the lamp first and then the rocker, so both follow
    // the same state. The lamp's key is the switch's name with " LED" added.
    const auto onSwitch = [&] (const char* name, const char* id, const R& bounds)
    {
        controls[std::string (name) + " LED"] =
            control ("led", parameter (id), lampAbove (bounds), "Post_Rack/controls/LED_GREEN.png", 2, 1);
        auto c = control ("rocker", parameter (id), bounds, "Post_Rack/controls/SWITCH.png", 2, 1);
        c["shadow"] = shadowFor ("Post_Rack/shadows/SWITCH.png", bounds, 16.0f, { 3.0f, 8.0f });
        controls[name] = c;
    };
    knob ("LOW CUT", "eqHighPass", lowCut);
    knob ("HIGH CUT", "eqLowPass", highCut);
    onSwitch ("DECHUGGER ON", "dechugOn", dechugSwitch);
    (*knob ("DECHUGGER BAND", "dechugBand", dechugBand))["represented_frequency_range_hz"] = { 100, 500 };
    knob ("DECHUGGER AMOUNT", "dechugAmount", dechugAmount);
    // Matched to reductionSteps by index: 1 and 3 dB are green, 6 amber and 10 red.
    const char* const lampColours[] { "Post_Rack/controls/LED_GREEN.png", "Post_Rack/controls/LED_GREEN.png",
                                      "Post_Rack/controls/LED_AMBER.png", "Post_Rack/controls/LED_RED.png" };
    // These lamps are bound to a threshold instead of a parameter. The first gets the key
    // "REDUCTION 1" and a threshold_db of 1.
    for (int i = 0; i < 4; ++i)
        controls["REDUCTION " + std::to_string (reductionSteps[i])] =
            control ("led", { { "threshold_db", reductionSteps[i] } }, reductionLamp (i), lampColours[i], 2, 1);
    onSwitch ("DEHARSHER ON", "deharshOn", deharshSwitch);
    knob ("DEHARSHER BAND", "deharshBand", deharshBand);
    knob ("DEHARSHER AMOUNT", "deharshAmount", deharshAmount);

    // Keeps the order of the screens array, the dechugger's first; the entries carry no name, so
    // their position is what tells them apart.
    Json screenList = Json::array();
    for (const auto& s : screens)
        screenList.push_back ({ { "rect", rect (s) } });
    // The asset paths here and in the controls must match the names that makePostRack writes,
    // without their leading "revision/".
    return { { "name", "Post_Rack" },
             { "base", "Post_Rack/base.png" },
             { "page_bounds", rect (pageBounds) },
             { "screens", screenList },
             { "controls", controls } };
}
} // namespace

// Writes the base, the sprites with their shadows and the description. Margins and scales given
// here must agree with the bounds in description(), as the shadows are drawn and described
// separately.
void makePostRack (Output& out)
{
    auto base = newImage (canvasW, canvasH);
    {
        // The inner scope ends the graphics context before the image is handed on. The case must
        // be drawn first, because the face lies over its opening.
        juce::Graphics g (base);
        drawCase (g);
        drawFace (g);
    }
    out.archivePng ("revision/Post_Rack/base.png", base);
    out.archivePng ("revision/Post_Rack/controls/KNOB.png", knobStrip());
    // 96, 20 and 1.5 repeat the knob's size, the reach given to shadowFor and the pixel scale of
    // knobStrip.
    out.archivePng ("revision/Post_Rack/shadows/KNOB.png", roundShadow (knobSize, 20.0f, 1.5f));
    out.archivePng ("revision/Post_Rack/controls/FADER.png", faderCapImage());
    out.archivePng ("revision/Post_Rack/shadows/FADER.png", capShadow());
    // Drawn at the full size and not at the described one, so the picture has its intended
    // resolution once the rocker has been grown.
    out.archivePng ("revision/Post_Rack/controls/POWER.png", rocker (powerRocker));
    out.archivePng ("revision/Post_Rack/shadows/POWER.png", rockerShadow (powerRocker));
    out.archivePng ("revision/Post_Rack/controls/SWITCH.png", rocker (switchSize));
    out.archivePng ("revision/Post_Rack/shadows/SWITCH.png", rockerShadow (switchSize));
    out.archivePng ("revision/Post_Rack/controls/LED_GREEN.png", lamp (juce::Colour (0xff39e05a)));
    out.archivePng ("revision/Post_Rack/controls/LED_AMBER.png", lamp (juce::Colour (0xffffb020)));
    out.archivePng ("revision/Post_Rack/controls/LED_RED.png", lamp (juce::Colour (0xffff3b2e)));
    out.archiveText ("revision/Post_Rack/device.json", juce::String (description().dump (2)) + "\n");
}
} // namespace art
