// The small control images: the gain lamp strip, toggle switches, cabinet buttons and their
// captions, the image buttons of the preset bar, the logo buttons and the page titles.
#include "Artwork.h"
#include "LayoutDescription.h"
#include "Materials.h"

#include <cmath>

namespace art
{
namespace
{
// A round indicator lamp: dark glass when off, a hot core with a halo when lit.
void lamp (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour colour, bool lit)
{
    // The halo goes down first so that the glass covers its middle. It reaches 3.2 times the
    // radius, 20.8 pixels for the 6.5 lamps used here, and its gradient hits zero alpha exactly at
    // the ellipse's edge, so no rim shows.
    if (lit)
    {
        juce::ColourGradient halo (colour.withAlpha (0.55f), c.x, c.y, colour.withAlpha (0.0f), c.x + r * 3.2f, c.y,
                                   true);
        g.setGradientFill (halo);
        g.fillEllipse (c.x - r * 3.2f, c.y - r * 3.2f, r * 6.4f, r * 6.4f);
    }
    // The gradient starts up and to the left of the centre and ends at the lower right, which
    // makes the disc read as a dome lit from the upper left. An unlit lamp keeps a very dark tint
    // of its own colour.
    juce::ColourGradient glass (lit ? colour.brighter (0.9f) : colour.darker (2.2f), c.x - r * 0.3f, c.y - r * 0.3f,
                                lit ? colour.darker (0.2f) : colour.darker (3.5f), c.x + r, c.y + r, true);
    g.setGradientFill (glass);
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    if (lit)
    {
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.fillEllipse (c.x - r * 0.35f, c.y - r * 0.35f, r * 0.7f, r * 0.7f);
    }
    // This small reflection is painted in both states, over the hot core when there is one, and
    // only its strength changes.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.7f : 0.35f));
    g.fillEllipse (c.x - r * 0.6f, c.y - r * 0.68f, r * 0.55f, r * 0.38f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 1.0f);
}

// Builds a vertical strip of nine frames, each one layout cell high. Frame n lights lamps 0 to n,
// so frame 0 already has one lamp lit and frame 8 has all nine; the strip holds no frame with
// every lamp dark.
void gainLamps (Output& out)
{
    const auto& e = layout::find ("led9");
    const int w = e.width, h = e.height;
    auto image = newImage (w, h * 9);
    juce::Graphics g (image);
    for (int frame = 0; frame < 9; ++frame)
        for (int i = 0; i < 9; ++i)
        {
            // The lamps sweep 300 degrees in steps of 37.5: lamp 0 sits at -150, lamp 4 at 0 and
            // lamp 8 at +150.
            const float a = juce::degreesToRadians (-150.0f + 37.5f * (float) i);
            // Zero degrees points straight up and angles grow clockwise, hence sine for x and
            // minus cosine for y. Lamp 4 lands 86 pixels above the cell's centre, lamp 0 about 43
            // left of it and 74 below.
            const float x = (float) w * 0.5f + std::sin (a) * 86.0f, y = (float) h * 0.5f - std::cos (a) * 86.0f;
            // Warm amber climbing to red at the top of the range.
            const auto colour =
                i < 6 ? juce::Colour (0xffffa126) : (i < 8 ? juce::Colour (0xffff6a1e) : juce::Colour (0xffff2a1a));
            // Frames are not clipped from each other. The top lamp's halo reaches 86 + 20.8 =
            // 106.8 pixels above the centre, so a cell needs at least that much above its middle
            // to keep the glow out of the frame before it.
            lamp (g, { x, y + (float) (frame * h) }, 6.5f, colour, i <= frame);
        }
    out.archivePng ("revision/common/original_gain_leds.png", image);
}

// A chrome bat toggle on its nut, up when on, with an optional lamp above it.
juce::Image toggleSwitch (bool on, bool withLamp)
{
    constexpr int w = 66, h = 100;
    auto image = newImage (w, h);
    juce::Graphics g (image);
    // The pivot moves down 10 pixels to make room for the lamp. Switched on, the ball then tops
    // out at 62 - 30 - 6.5 = 25.5, just below the lamp's edge at 20.5; switched off, it ends at
    // 98.5, still inside the 100 pixel image.
    const juce::Point<float> c (33.0f, withLamp ? 62.0f : 52.0f);
    if (withLamp)
        lamp (g, { 33.0f, 14.0f }, 6.5f, juce::Colour (0xffff3b24), on);

    materials::hexNut (g, c, 19.0f);
    // A dark disc over the middle of the nut forms the opening that the bat comes out of, so it
    // has to be painted after the nut and before the bat.
    g.setColour (juce::Colour (0xff1b1b1d));
    g.fillEllipse (c.x - 8.0f, c.y - 8.0f, 16.0f, 16.0f);

    // The bat, foreshortened: it leans toward the viewer and up or down.
    const float dir = on ? -1.0f : 1.0f;
    // y grows downward, so a direction of -1 puts the tip above the pivot.
    const juce::Point<float> tip (c.x, c.y + dir * 30.0f);
    juce::Path bat;
    bat.startNewSubPath (c.x - 5.5f, c.y);
    bat.lineTo (tip.x - 3.5f, tip.y);
    bat.lineTo (tip.x + 3.5f, tip.y);
    bat.lineTo (c.x + 5.5f, c.y);
    bat.closeSubPath();
    // The shadow falls 4 pixels lower when the bat points down. It is drawn before the bat, which
    // then covers the part beneath itself.
    softShadow (g, bat, 4.0f, shadowOffset (6.0f) + juce::Point<float> (0.0f, on ? 0.0f : 4.0f), 0.6f);
    // Both ends share the same y, so the shading runs straight across the bat. The near-white stop
    // at 0.35 between darker edges is what makes the flat shape look like a round chrome rod.
    juce::ColourGradient rod (juce::Colour (0xff3c3d41), c.x - 5.0f, 0.0f, juce::Colour (0xff505155), c.x + 5.0f, 0.0f,
                              false);
    rod.addColour (0.35, juce::Colour (0xfff8f8fa));
    rod.addColour (0.6, juce::Colour (0xff8d8f95));
    g.setGradientFill (rod);
    g.fillPath (bat);
    juce::ColourGradient ball (juce::Colour (0xffffffff), tip.x - 3.0f, tip.y - 4.0f, juce::Colour (0xff505156),
                               tip.x + 5.0f, tip.y + 6.0f, true);
    g.setGradientFill (ball);
    // The ball is 13 wide against the bat's 7 at the tip, so it hides the flat end and must come
    // after it.
    g.fillEllipse (tip.x - 6.5f, tip.y - 6.5f, 13.0f, 13.0f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawEllipse (tip.x - 6.5f, tip.y - 6.5f, 13.0f, 13.0f, 0.8f);
    return image;
}

// A glossy pill; lit, its face glows amber from inside.
juce::Image pill (int w, int h, bool lit)
{
    auto image = newImage (w, h);
    juce::Graphics g (image);
    // The uneven inset leaves 6 pixels below and 3 above, room for the shadow and the outer line.
    // A 200 x 64 button gets a 192 x 55 face with a corner radius of 27.5, which makes the ends
    // full half circles.
    const auto r = juce::Rectangle<float> (4.0f, 3.0f, (float) w - 8.0f, (float) h - 9.0f);
    const float corner = r.getHeight() * 0.5f;
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    softShadow (g, shape, 3.0f, shadowOffset (2.5f), 0.8f);
    juce::ColourGradient face (lit ? juce::Colour (0xff5a3510) : juce::Colour (0xff2c2d31), 0.0f, r.getY(),
                               lit ? juce::Colour (0xff1e1206) : juce::Colour (0xff0e0e10), 0.0f, r.getBottom(), false);
    g.setGradientFill (face);
    g.fillPath (shape);
    if (lit)
    {
        // Both stops have the same amber and differ only in alpha, so the glow fades from the
        // bottom edge to nothing at the top without shifting in hue.
        juce::ColourGradient glow (juce::Colour (0x90ffa040), r.getCentreX(), r.getBottom(), juce::Colour (0x00ffa040),
                                   r.getCentreX(), r.getY(), false);
        g.setGradientFill (glow);
        g.fillPath (shape);
    }
    // Gloss on the upper half, and a rim lit from above.
    juce::Path gloss;
    gloss.addRoundedRectangle (r.reduced (3.0f, 2.0f).withHeight (r.getHeight() * 0.45f), corner - 3.0f);
    // The shine dies out at half the face's height, close to where the gloss shape ends, so its
    // lower edge leaves no visible line. At 64 high the fade ends 27.5 below the top of the face
    // and the shape 26.75 below.
    juce::ColourGradient shine (juce::Colours::white.withAlpha (lit ? 0.22f : 0.14f), 0.0f, r.getY(),
                                juce::Colours::white.withAlpha (0.0f), 0.0f, r.getY() + r.getHeight() * 0.5f, false);
    g.setGradientFill (shine);
    g.fillPath (gloss);
    g.setColour (lit ? juce::Colour (0xffffb35a) : juce::Colour (0xff55565c));
    g.strokePath (shape, juce::PathStrokeType (1.4f));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // One pixel outside the rim, a dark line separates the pill from whatever lies behind it.
    g.drawRoundedRectangle (r.expanded (1.0f), corner + 1.0f, 1.0f);
    return image;
}

// The text is drawn twice in boxes of equal size, first in black one pixel lower and then in
// cream, which leaves a thin shadow under each letter. The font follows the height: 30 gives 23.4.
juce::Image caption (const juce::String& s, int w, int h)
{
    auto image = newImage (w, h);
    juce::Graphics g (image);
    const auto f = sans ((float) h * 0.78f, true, 0.12f);
    text (g, s, f, { 0.0f, 1.0f, (float) w, (float) h }, juce::Justification::centred,
          juce::Colours::black.withAlpha (0.7f));
    text (g, s, f, { 0.0f, 0.0f, (float) w, (float) h }, juce::Justification::centred, juce::Colour (0xfff3efe6));
    return image;
}

// White glyph icons for the image buttons of the preset bar, in three brightnesses.
using Glyph = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

// Writes one file per state and sets the colour before calling the glyph, so a glyph that picked
// its own colour would look the same in all three. The glyph gets a 40 x 40 box with a 12 pixel
// margin for stroke ends.
void iconButton (Output& out, const juce::String& name, const Glyph& glyph)
{
    const struct
    {
        const char* suffix;
        float alpha;
    } states[] { { "", 0.62f }, { "Hover", 0.95f }, { "Clicked", 0.8f } };
    for (const auto& s : states)
    {
        auto image = newImage (64, 64);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white.withAlpha (s.alpha));
        glyph (g, { 12.0f, 12.0f, 40.0f, 40.0f });
        out.archivePng ("legacy/" + name + s.suffix + ".png", image);
    }
}

// Returns an open chevron meant to be stroked, not filled. In the 40 x 40 box at 12, 12, the left
// arrow runs from x = 40 to its point at 24 and back; the right one swaps those two values.
juce::Path arrow (juce::Rectangle<float> r, bool left)
{
    juce::Path p;
    const float x0 = left ? r.getRight() - r.getWidth() * 0.3f : r.getX() + r.getWidth() * 0.3f;
    const float x1 = left ? r.getX() + r.getWidth() * 0.3f : r.getRight() - r.getWidth() * 0.3f;
    p.startNewSubPath (x0, r.getY() + r.getHeight() * 0.15f);
    p.lineTo (x1, r.getCentreY());
    p.lineTo (x0, r.getBottom() - r.getHeight() * 0.15f);
    return p;
}

void presetButtons (Output& out)
{
    const juce::PathStrokeType line (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    iconButton (out, "left",
                [&] (juce::Graphics& g, juce::Rectangle<float> r) { g.strokePath (arrow (r, true), line); });
    iconButton (out, "right",
                [&] (juce::Graphics& g, juce::Rectangle<float> r) { g.strokePath (arrow (r, false), line); });
    iconButton (out, "open",
                [&] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    juce::Path p;
                    p.startNewSubPath (r.getX() + 4.0f, r.getY() + 12.0f);
                    p.lineTo (r.getCentreX(), r.getBottom() - 10.0f);
                    p.lineTo (r.getRight() - 4.0f, r.getY() + 12.0f);
                    g.strokePath (p, line);
                });
    iconButton (out, "save",
                [&] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    juce::Path p;
                    p.addRoundedRectangle (r.reduced (3.0f), 4.0f);
                    g.strokePath (p, juce::PathStrokeType (3.5f));
                    g.fillRect (r.getX() + 11.0f, r.getY() + 3.0f, 18.0f, 11.0f);
                    g.fillRoundedRectangle (r.getX() + 9.0f, r.getBottom() - 17.0f, 22.0f, 10.0f, 2.0f);
                });
    iconButton (out, "remove",
                [&] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    // The lid starts at 5 below the top of the box, exactly where the handle above
                    // it ends, so the two half-transparent shapes touch without overlapping into a
                    // brighter patch.
                    g.fillRoundedRectangle (r.getX() + 5.0f, r.getY() + 5.0f, 30.0f, 4.0f, 2.0f);
                    g.fillRect (r.getX() + 15.0f, r.getY() + 1.0f, 10.0f, 4.0f);
                    juce::Path bin;
                    bin.startNewSubPath (r.getX() + 8.0f, r.getY() + 12.0f);
                    bin.lineTo (r.getX() + 10.0f, r.getBottom() - 2.0f);
                    bin.lineTo (r.getRight() - 10.0f, r.getBottom() - 2.0f);
                    bin.lineTo (r.getRight() - 8.0f, r.getY() + 12.0f);
                    g.strokePath (
                        bin, juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                });
    iconButton (out, "settings",
                [&] (juce::Graphics& g, juce::Rectangle<float> r)
                {
                    // A cog: eight teeth round a ring, the hub left open by winding it the other way.
                    juce::Path cog;
                    const auto c = r.getCentre();
                    for (int i = 0; i < 8; ++i)
                    {
                        // Each tooth is built above the origin, from 20 to 10 units out, so that
                        // rotating by i x 45 degrees swings it round the hub. The move to the
                        // centre must come after the rotation. The inner end lies inside the ring
                        // of radius 13, which joins the two.
                        juce::Path tooth;
                        tooth.addRoundedRectangle (-4.0f, -20.0f, 8.0f, 10.0f, 2.0f);
                        cog.addPath (tooth, juce::AffineTransform::rotation ((float) i * pi / 4.0f).translated (c));
                    }
                    cog.addEllipse (c.x - 13.0f, c.y - 13.0f, 26.0f, 26.0f);
                    juce::Path hub;
                    // Running the arc from a full turn back to zero reverses its direction. Inside
                    // the hub the ring counts +1 and this circle -1, which sums to zero and stays
                    // empty.
                    hub.addCentredArc (c.x, c.y, 5.5f, 5.5f, 0.0f, 2.0f * pi, 0.0f, true);
                    hub.closeSubPath();
                    cog.addPath (hub);
                    // Where teeth and ring overlap the count is 2, which this rule still fills;
                    // the even-odd rule would punch holes there.
                    cog.setUsingNonZeroWinding (true);
                    g.fillPath (cog);
                });
}
} // namespace

void makeControls (Output& out)
{
    gainLamps (out);
    out.archivePng ("legacy/Switch_on.png", toggleSwitch (true, false));
    out.archivePng ("legacy/Switch_off.png", toggleSwitch (false, false));
    out.archivePng ("legacy/Switch_on_led.png", toggleSwitch (true, true));
    out.archivePng ("legacy/Switch_off_led.png", toggleSwitch (false, true));

    // The cabinet pills take their size from the layout entry, so a change there resizes both
    // states together, while the panel pills are fixed at 200 x 64.
    const auto& cab = layout::find ("CABA");
    out.archivePng ("legacy/cab_button_on.png", pill (cab.width, cab.height, true));
    out.archivePng ("legacy/cab_button_off.png", pill (cab.width, cab.height, false));
    out.archivePng ("legacy/panel_button_on.png", pill (200, 64, true));
    out.archivePng ("legacy/panel_button_off.png", pill (200, 64, false));
    for (const char* name : { "CAB A", "CAB B", "CAB C", "CAB OFF" })
    {
        // The same string is the layout key, the file name and the text drawn, so changing one of
        // these names changes all three.
        const auto& e = layout::find (name);
        out.archivePng (juce::String ("legacy/") + name + ".png", caption (name, e.width, e.height));
    }
    // Borrowing the height of the CAB OFF entry gives this caption the same font size as that one.
    out.archivePng ("legacy/IR.png", caption ("IR", 40, layout::find ("CAB OFF").height));

    presetButtons (out);
    out.archivePng ("legacy/logo.png", makerLogo (220, 169, 0.55f));
    out.archivePng ("legacy/logo_hover.png", makerLogo (220, 169, 0.85f));
    out.archivePng ("legacy/logo_clicked.png", makerLogo (220, 169, 1.0f));

    // The first string of each pair names the file and the second is the text drawn.
    for (const auto& [name, title] :
         std::vector<std::pair<const char*, const char*>> { { "page_text_pedal", "PEDAL" },
                                                            { "page_text_amp", "AMP" },
                                                            { "page_text_fx", "FX" },
                                                            { "page_text_tuner", "TUNER" } })
        out.archivePng (juce::String ("legacy/") + name + ".png", caption (title, 160, 30));
}
} // namespace art
