// The AMP page's layers over the page background: the
// cabinet the head stands on (one per designed cabinet), the stand it sits on with no cabinet,
// and the guitar cable plugged into its input, drawn over the head. The layers under the head
// also carry the head's shadow on the wall, since the head itself is clipped to its outline.
#include "Artwork.h"
#include "LayoutDescription.h"
#include "Materials.h"

#include "widgets/KavHeadSilhouette.h"

#include <cmath>

namespace art
{
namespace
{
// Layers under the head share one canvas, from the head's shoulders down to the floor.
const juce::Rectangle<int> underHead { 150, 240, 1910, 1110 };
// Ends at y 1350 like the canvas under the head, which is where the cable leaves the picture.
const juce::Rectangle<int> cordArea { 150, 780, 560, 570 };
// Both supports are hung from this height: the cabinet's top and the stand's legs and rubber feet
// are all placed relative to it, so moving the head vertically means changing it too.
constexpr float headBottom = 1012.0f;
constexpr float floorTop = 1162.0f;

juce::Path headOutline()
{
    auto p = KavHeadSilhouette::path();
    // The silhouette is in the head canvas's own units; the offset carries it to the page's.
    p.applyTransform (
        juce::AffineTransform::translation ((float) KavHeadSilhouette::offsetX, (float) KavHeadSilhouette::offsetY));
    return p;
}

// Layer drawing works in design units; the canvas origin is moved to the layer's corner.
juce::Image layerCanvas (const juce::Rectangle<int>& area)
{
    return newImage (area.getWidth(), area.getHeight());
}

// The head's shadow on the wall and on what it stands on, drawn once for every layer under it.
juce::Image headShadow()
{
    auto image = layerCanvas (underHead);
    juce::Graphics g (image);
    // Lets the code below use page positions: page (150, 240) becomes pixel (0, 0), and page
    // (1100, 1290) becomes (950, 1050).
    g.setOrigin (-underHead.getX(), -underHead.getY());
    // Two passes: a wide, far-shifted shadow for the wall, then a tight one that darkens the area
    // close to the outline.
    softShadow (g, headOutline(), 40.0f, shadowOffset (26.0f), 0.75f);
    softShadow (g, headOutline(), 12.0f, shadowOffset (8.0f), 0.5f);
    return image;
}

// Filled by position in addAmpPageLayers, so the order of the fields matters. The layer name
// serves both as the file name and as the key of the layer's origin. The trim is read only when
// piping is true.
struct Cabinet
{
    const char* layer;
    juce::Colour covering;
    juce::Colour threadA, threadB;
    float pitch;
    juce::Colour trim;
    bool piping;
    std::uint32_t seed;
};

// The body reaches from y 1006 to 1426 while the canvas ends at 1350, so the lowest 76 units are
// cut off. That is why only the top corners are rounded.
void drawCabinet (juce::Graphics& g, const Cabinet& c)
{
    const juce::Rectangle<float> body (172.0f, headBottom - 6.0f, 1862.0f, 420.0f);
    juce::Path shape;
    shape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 26.0f, 26.0f, true, true,
                               false, false);
    // Comes before the clip below, which would otherwise cut away all of the shadow that falls
    // outside the cabinet.
    softShadow (g, shape, 30.0f, shadowOffset (20.0f), 0.8f);
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        // Four pixels wider than the body and started 2 to the left, so the covering overhangs
        // both sides by 2 and leaves no bare edge under the clip.
        place (g, materials::tolex ((int) body.getWidth() + 4, (int) body.getHeight(), c.covering, 7.0f, c.seed),
               (int) body.getX() - 2, (int) body.getY());
        edgeShade (g, shape, 24.0f, 0.5f, { 0.0f, 0.0f });

        // The grille frame and the cloth.
        const juce::Rectangle<float> baffle (body.getX() + 64.0f, body.getY() + 58.0f, body.getWidth() - 128.0f,
                                             400.0f);
        juce::Path opening;
        // The opening runs from y 1064 to 1464, past the bottom of the canvas, so its lower edge
        // and lower corners never show.
        opening.addRoundedRectangle (baffle, 14.0f);
        {
            // A second, inner clip for the cloth and cones alone. The piping further down runs 5
            // units outside the opening and would vanish if this clip were still active.
            juce::Graphics::ScopedSaveState inside (g);
            g.reduceClipRegion (opening);
            place (g,
                   materials::grilleCloth ((int) baffle.getWidth(), (int) baffle.getHeight(), c.threadA, c.threadB,
                                           c.pitch, c.seed + 1U),
                   (int) baffle.getX(), (int) baffle.getY());
            for (const float x : { 640.0f, 1100.0f, 1560.0f })
            {
                // Each fade has a radius of 260 and the centres are 460 apart, so neighbours
                // overlap by 60 units, for example from x 840 to 900, and the cloth is a little
                // darker there.
                juce::ColourGradient cone (juce::Colour (0x30000000), x, 1300.0f, juce::Colour (0x00000000), x + 260.0f,
                                           1300.0f, true);
                g.setGradientFill (cone);
                g.fillRect (baffle);
            }
        }
        innerShadow (g, opening, 18.0f, 0.95f);
        if (c.piping)
        {
            juce::Path line;
            line.addRoundedRectangle (baffle.expanded (5.0f), 18.0f);
            materials::piping (g, line, c.trim, 7.0f);
        }

        // Maker's plate on the cloth.
        materials::chromeWord (g, "GRISAL", sans (46.0f, true, 0.12f), { 1100.0f, baffle.getY() + 62.0f }, 5.0f);

        // The head stands on the cabinet: its contact shadow across the top.
        juce::ColourGradient contact (juce::Colour (0xc0000000), 0.0f, body.getY(), juce::Colour (0x00000000), 0.0f,
                                      body.getY() + 40.0f, false);
        // Fades from 75 per cent black at y 1006 to nothing at 1046. The piping starts at 1059 and
        // the cloth at 1064, so this darkens the covering and leaves them alone.
        g.setGradientFill (contact);
        g.fillRect (body.withHeight (40.0f));
    }
    // Drawn after the clip has been restored, so both sides of the outline can take the edge
    // light.
    bevel (g, shape, 2.0f, 0.25f, 0.5f);
}

// A tubular stand: two legs from the head's underside to the floor, a cross bar and feet.
void drawStand (juce::Graphics& g)
{
    // The gradient's radius of 980 is half the width of the ellipse below, so the shadow has faded
    // out completely at its left and right tips.
    juce::ColourGradient floorShadow (juce::Colour (0x90000000), 1100.0f, 1290.0f, juce::Colour (0x00000000),
                                      1100.0f + 980.0f, 1290.0f, true);
    g.setGradientFill (floorShadow);
    g.fillEllipse (120.0f, 1225.0f, 1960.0f, 130.0f);
    // Draws one round bar between two points, which must differ because the code divides by the
    // distance between them.
    const auto tube = [&] (juce::Point<float> a, juce::Point<float> b, float width)
    {
        juce::Path p;
        p.startNewSubPath (a);
        p.lineTo (b);
        softShadow (
            g,
            [&]
            {
                juce::Path s;
                // The bare line encloses no area to cast a shadow, so it is first widened into the
                // bar's outline.
                juce::PathStrokeType (width).createStrokedPath (s, p);
                return s;
            }(),
            8.0f, shadowOffset (8.0f), 0.6f);
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt (dx * dx + dy * dy);
        // Half the width at right angles to the bar, so the shading runs across it at any slope.
        // For the cross bar, from (390, 1180) to (1810, 1180) and 18 wide, this gives (0, 9): the
        // gradient goes from y 1189 up to 1171 with its brightest line at 1183.6. Swapping the two
        // ends would move that line to the other side.
        const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
        juce::ColourGradient metal (juce::Colour (0xff3a3b3f), a.x + nx, a.y + ny, juce::Colour (0xff3a3b3f), a.x - nx,
                                    a.y - ny, false);
        metal.addColour (0.3, juce::Colour (0xfff0f1f3));
        metal.addColour (0.55, juce::Colour (0xff8c8e94));
        g.setGradientFill (metal);
        g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    for (const float x : { 420.0f, 1780.0f })
    {
        // The legs splay outward by 60 units on either side of x 1100: the left one goes from 420
        // to 360, the right one from 1780 to 1840.
        tube ({ x, headBottom - 4.0f }, { x + (x < 1100.0f ? -60.0f : 60.0f), 1296.0f }, 26.0f);
        // Repeats the leg's offset so that the foot stays centred under its end; change both
        // together. The foot starts at y 1290 and the leg ends at 1296, so the foot covers the
        // joint.
        const float fx = x + (x < 1100.0f ? -60.0f : 60.0f);
        g.setColour (juce::Colour (0xff0e0e0f));
        g.fillRoundedRectangle (fx - 40.0f, 1290.0f, 80.0f, 18.0f, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.15f));
        g.fillRoundedRectangle (fx - 38.0f, 1290.0f, 76.0f, 3.0f, 1.5f);
    }
    // Its ends fall within the legs' width: at y 1180 the left leg's centre is near x 384 and the
    // bar starts at 390. Drawn after the legs, it passes in front of them.
    tube ({ 390.0f, 1180.0f }, { 1810.0f, 1180.0f }, 18.0f);
    // Rubber feet under the head's corners.
    for (const float x : { 290.0f, 1910.0f })
    {
        g.setColour (juce::Colour (0xff101011));
        g.fillRoundedRectangle (x - 45.0f, headBottom - 8.0f, 90.0f, 24.0f, 8.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRoundedRectangle (x - 43.0f, headBottom + 10.0f, 86.0f, 2.0f, 1.0f);
    }
}

void drawCord (juce::Graphics& g)
{
    // The same layout constants that place the socket on the head's panel, carried to page units
    // by the head's offset, so the plug covers the socket wherever the layout puts it.
    const juce::Point<float> jack (layout::inputJackX + (float) KavHeadSilhouette::offsetX,
                                   layout::inputJackY + (float) KavHeadSilhouette::offsetY);
    juce::Path cable;
    // Starts 12 units below the jack's centre, well inside the plug's radius of 25. The plug is
    // drawn later and hides the cable's end.
    cable.startNewSubPath (jack.x, jack.y + 12.0f);
    cable.cubicTo (jack.x + 6.0f, jack.y + 120.0f, jack.x - 120.0f, 1010.0f, jack.x - 110.0f, 1130.0f);
    // The control points on either side of the joint lie on one line, each (10, 120) away from it,
    // so the cable bends without a kink. The end at y 1350 is the canvas's bottom edge, which
    // makes the cable run out of the picture.
    cable.cubicTo (jack.x - 100.0f, 1250.0f, jack.x - 40.0f, 1290.0f, jack.x + 40.0f, 1350.0f);
    const float width = 17.0f;
    juce::Path solid;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (solid, cable);
    softShadow (g, solid, 10.0f, shadowOffset (12.0f), 0.75f);
    g.setColour (juce::Colour (0xff0a0a0b));
    g.fillPath (solid);
    // A rubber jacket: a soft sheen along its upper-left side.
    g.setColour (juce::Colour (0xff2d2e31));
    // About 9 units wide and shifted by about 3, the sheen stays within the cable's half width of
    // 8.5 and leaves a dark rim on both sides.
    g.strokePath (cable, juce::PathStrokeType (width * 0.55f, juce::PathStrokeType::curved),
                  juce::AffineTransform::translation (-2.5f, -1.5f));
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.strokePath (cable, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved),
                  juce::AffineTransform::translation (-4.5f, -2.5f));

    // The plug seen end on: strain relief, knurled barrel and its chrome ring.
    juce::Path plug;
    plug.addEllipse (jack.x - 25.0f, jack.y - 25.0f, 50.0f, 50.0f);
    softShadow (g, plug, 12.0f, shadowOffset (14.0f), 0.8f);
    juce::ColourGradient chrome (juce::Colour (0xfff6f6f8), jack.x - 20.0f, jack.y - 22.0f, juce::Colour (0xff2e2f33),
                                 jack.x + 22.0f, jack.y + 24.0f, false);
    chrome.addColour (0.45, juce::Colour (0xffb0b3b9));
    chrome.addColour (0.6, juce::Colour (0xff55575d));
    g.setGradientFill (chrome);
    g.fillPath (plug);
    // The grips run from radius 18 to 24.5, just inside the plug's edge at 25. The boot drawn next
    // has radius 15, so it leaves them uncovered.
    for (int i = 0; i < 28; ++i)
    {
        const float a = 2.0f * pi * (float) i / 28.0f;
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.drawLine (jack.x + std::cos (a) * 18.0f, jack.y + std::sin (a) * 18.0f, jack.x + std::cos (a) * 24.5f,
                    jack.y + std::sin (a) * 24.5f, 1.2f);
    }
    juce::ColourGradient boot (juce::Colour (0xff3b3c40), jack.x - 12.0f, jack.y - 12.0f, juce::Colour (0xff060607),
                               jack.x + 12.0f, jack.y + 12.0f, false);
    g.setGradientFill (boot);
    g.fillEllipse (jack.x - 15.0f, jack.y - 15.0f, 30.0f, 30.0f);
    g.setColour (juce::Colours::white.withAlpha (0.3f));
    g.fillEllipse (jack.x - 8.0f, jack.y - 10.0f, 8.0f, 5.0f);
}

// A pair of x and y telling where the layer's upper left pixel belongs on the page: 150, 240 for
// the layers under the head and 150, 780 for the cord.
juce::var origin (const juce::Rectangle<int>& area)
{
    return juce::Array<juce::var> { area.getX(), area.getY() };
}
} // namespace

// Writes five layers and adds one entry per layer to the caller's origins. The key is the bare
// file name without its folder, so a renamed picture needs its key changed as well.
void addAmpPageLayers (Output& out, juce::DynamicObject& origins)
{
    const Cabinet cabinets[] {
        { "AMP CAB A.png",
          juce::Colour (0xff181513),
          juce::Colour (0xff242322),
          juce::Colour (0xff8a857b),
          4.2f,
          {},
          false,
          301U },
        { "AMP CAB B.png", juce::Colour (0xff161413), juce::Colour (0xff4a1716), juce::Colour (0xff230b0b), 4.2f,
          juce::Colour (0xffe9e1cf), true, 302U },
        { "AMP CAB C.png", juce::Colour (0xffd6cab0), juce::Colour (0xffb59a6c), juce::Colour (0xff7c6441), 4.2f,
          juce::Colour (0xff4a2d1d), true, 303U },
    };
    // Drawn once and copied into four layers, so the shadow stays identical when the page switches
    // between the cabinets and the stand.
    const auto shadow = headShadow();
    for (const auto& c : cabinets)
    {
        auto image = layerCanvas (underHead);
        {
            juce::Graphics g (image);
            // Has to come before the origin is moved. The shadow picture already has the canvas's
            // size and corner; placed afterwards, it would land 150 pixels too far left and 240
            // too high.
            place (g, shadow, 0, 0);
            g.setOrigin (-underHead.getX(), -underHead.getY());
            drawCabinet (g, c);
        }
        out.archivePng (juce::String ("revision/pages/") + c.layer, image);
        origins.setProperty (c.layer, origin (underHead));
    }
    {
        auto image = layerCanvas (underHead);
        juce::Graphics g (image);
        place (g, shadow, 0, 0);
        g.setOrigin (-underHead.getX(), -underHead.getY());
        drawStand (g);
        out.archivePng ("revision/pages/GRISAL FEET.png", image);
        origins.setProperty ("GRISAL FEET.png", origin (underHead));
    }
    {
        // Starts without the head's shadow, because this layer lies over the head and would darken
        // it.
        auto image = layerCanvas (cordArea);
        juce::Graphics g (image);
        g.setOrigin (-cordArea.getX(), -cordArea.getY());
        drawCord (g);
        out.archivePng ("revision/pages/GRISAL CORD.png", image);
        origins.setProperty ("GRISAL CORD.png", origin (cordArea));
    }
}
} // namespace art
