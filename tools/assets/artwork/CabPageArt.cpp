// The CAB page's layers over the page background: the front of each designed cabinet with its
// cloth off, four speakers on the baffle, their caps where the microphones are placed; and for no
// cabinet, a direct box on the floor.
#include "Artwork.h"
#include "Materials.h"

#include <cmath>

namespace art
{
namespace
{
// Every CAB layer shares one canvas, from above the cabinet down to the floor.
const juce::Rectangle<int> canvas { 540, 220, 1130, 1130 };
// Distance in design units from an upper cap to the one below it. It nearly equals the distance
// between the left and right caps, about 443.4, so the four speakers form a square.
constexpr float speakerSpacing = 443.5f;

// Base colours before `shade` lights them.
struct SpeakerLook
{
    juce::Colour cone, cap, surround;
    float capShine; // 0 felt .. 1 polished aluminium
};

struct CabFront
{
    // Used both as the file name in the archive and as the key in the origins object.
    const char* layer;
    juce::Colour covering;
    // Read only when `piping` is true.
    juce::Colour trim;
    bool piping;
    // Given in the page's design units. The lower two speakers are derived from these, so moving a
    // cap moves its column and the baffle with it.
    juce::Point<float> leftCap, rightCap; // the upper speakers' caps, where the microphones go
    SpeakerLook speaker;
    // The covering uses it as it is, the baffle's paint adds 2 and the speaker adds 7, so the
    // three textures differ within one cabinet.
    std::uint32_t seed;
};

// Rises from 0 at `a` to 1 at `b`, level at both ends and constant beyond them. `a` and `b` must
// differ.
float smooth (float a, float b, float x) noexcept
{
    const float t = juce::jlimit (0.0f, 1.0f, (x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

// One speaker seen from the front: the gasket ring, the rolled surround, the paper cone with its
// ridges and the domed cap, as one height field under the page's light.
juce::Image speaker (const SpeakerLook& look, std::uint32_t seed)
{
    constexpr int size = 400;
    constexpr float c = size * 0.5f;
    // Measures from the middle of the pixel, which keeps the disc symmetrical about 200 in an
    // image whose pixels run from 0 to 399.
    const auto radius = [] (int x, int y) { return std::hypot ((float) x + 0.5f - c, (float) y + 0.5f - c); };
    const auto height =
        makePlane (size, size,
                   [&] (int x, int y)
                   {
                       const float r = radius (x, y);
                       // A dome from -40 at its rim to -14 in the middle. The cone starts at -62,
                       // so the cap stands above it with a sharp step.
                       if (r < 46.0f)
                           return -40.0f + 26.0f * std::sqrt (1.0f - (r * r) / (46.0f * 46.0f));
                       if (r < 150.0f)
                       {
                           // The cone rises toward its edge, with three pressed ridges
                           // and the paper's fibre.
                           float h = -62.0f + 56.0f * (r - 46.0f) / 104.0f;
                           // Each ridge is a narrow bell curve, 1.6 high, that has almost vanished
                           // 6 units from its centre.
                           for (const float ridge : { 78.0f, 104.0f, 128.0f })
                               h += 1.6f * std::exp (-0.5f * std::pow ((r - ridge) / 2.2f, 2.0f));
                           return h + 1.4f * fbm ((float) x / 9.0f, (float) y / 9.0f, 3, seed);
                       }
                       // Half a sine wave: from -6 at the cone's edge up to 4 at radius 159 and
                       // back to -6 at 168.
                       if (r < 168.0f)
                           return -6.0f + 10.0f * std::sin (pi * (r - 150.0f) / 18.0f);
                       // The gasket starts at 2, rises to 4 by radius 172, stays level to 192 and
                       // falls to 1 at 196, which gives it a rounded edge on both sides.
                       return 2.0f + 2.0f * smooth (168.0f, 172.0f, r) - 3.0f * smooth (192.0f, 196.0f, r);
                   });
    // The colour is left empty because the function passed to `shade` supplies one for each pixel.
    const Finish finish { {}, 1.0f, 0.42f, 0.7f, 0.12f, 14.0f };
    const auto gasket = juce::Colour (0xff26272a);
    auto shaded = shade (height, finish,
                         [&] (int x, int y)
                         {
                             // The limits 46, 150 and 168 must match those of the height field, or
                             // the colours would slip off the relief.
                             const float r = radius (x, y);
                             if (r < 46.0f)
                                 return look.cap;
                             // Broad patches, up to 30 percent of the way to a darker cone, keep
                             // the paper from looking evenly dyed.
                             if (r < 150.0f)
                                 return mixColour (look.cone, look.cone.darker (0.5f),
                                                   0.3f * fbm ((float) x / 40.0f, (float) y / 40.0f, 2, seed + 5U));
                             return r < 168.0f ? look.surround : gasket;
                         });
    // The ellipse has radius 196, the outer end of the gasket; the corners outside it become
    // transparent.
    auto image =
        cut (shaded, mask (size, size, [&] (juce::Graphics& g) { g.fillEllipse (4.0f, 4.0f, 392.0f, 392.0f); }));

    juce::Graphics g (image);
    // The inside of the basket darkens the cone toward its centre; a polished cap catches the light.
    juce::ColourGradient depth (juce::Colour (0x00000000), c, c - 150.0f, juce::Colour (0x70000000), c, c, true);
    depth.addColour (0.6, juce::Colour (0x18000000));
    g.setGradientFill (depth);
    juce::Path cone;
    cone.addEllipse (c - 150.0f, c - 150.0f, 300.0f, 300.0f);
    cone.addEllipse (c - 46.0f, c - 46.0f, 92.0f, 92.0f);
    // With the even-odd rule the inner ellipse becomes a hole, so this fill leaves the cap
    // untouched.
    cone.setUsingNonZeroWinding (false);
    g.fillPath (cone);
    if (look.capShine > 0.0f)
    {
        // The highlight's centre lies up and left of the cap's, on the side of the light. It fades
        // out within about 46 units, so it leaves no visible edge.
        juce::ColourGradient shine (juce::Colours::white.withAlpha (0.55f * look.capShine), c - 18.0f, c - 22.0f,
                                    juce::Colours::white.withAlpha (0.0f), c + 10.0f, c + 14.0f, true);
        g.setGradientFill (shine);
        g.fillEllipse (c - 46.0f, c - 46.0f, 92.0f, 92.0f);
    }
    // The surround's shadow on the cone's edge.
    juce::Path edge;
    edge.addEllipse (c - 150.0f, c - 150.0f, 300.0f, 300.0f);
    // Drawn after the cone's shading and kept inside radius 150. Its offset is (1.6, 5), so the
    // upper edge gets the most shade.
    innerShadow (g, edge, 10.0f, 0.6f);
    for (int i = 0; i < 8; ++i)
    {
        // The half step puts the first nut at 22.5 degrees, so none lies straight up, down or to a
        // side. Radius 183 is on the level part of the gasket.
        const float a = 2.0f * pi * ((float) i + 0.5f) / 8.0f;
        materials::hexNut (g, { c + 183.0f * std::cos (a), c + 183.0f * std::sin (a) }, 8.0f);
    }
    return image;
}

// Paints from back to front: shadows, covering, baffle, speakers, trim and name, then the rim and
// the metal corners. A later step covers an earlier one, so the order is part of the picture.
void drawCabFront (juce::Graphics& g, const CabFront& f)
{
    // Design units: 599 to 1606 across and 269 to 1276 down, inside the shared canvas with room
    // for the shadows.
    const juce::Rectangle<float> body (599.0f, 269.0f, 1007.0f, 1007.0f);
    juce::Path shape;
    shape.addRoundedRectangle (body, 18.0f);
    // On the floor: a contact shadow under its front edge and a soft one behind it on the wall.
    juce::ColourGradient floor (juce::Colour (0xa0000000), body.getCentreX(), body.getBottom(),
                                juce::Colour (0x00000000), body.getCentreX() + 620.0f, body.getBottom(), true);
    g.setGradientFill (floor);
    // The ellipse ends at y = 1346, just above the canvas's lower edge at 1350.
    g.fillEllipse (body.getX() - 110.0f, body.getBottom() - 40.0f, body.getWidth() + 220.0f, 110.0f);
    softShadow (g, shape, 36.0f, shadowOffset (24.0f), 0.75f);

    {
        // The clip holds for the covering and all that lies on it. It is lifted before the rim and
        // the corners, whose strokes and shadows reach past the outline.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        // Two spare units on each side, so the texture's own edge does not show at the sides of
        // the body.
        place (g, materials::tolex ((int) body.getWidth() + 4, (int) body.getHeight(), f.covering, 7.0f, f.seed),
               (int) body.getX() - 2, (int) body.getY());
        edgeShade (g, shape, 26.0f, 0.5f, { 0.0f, 0.0f });

        // The baffle behind the cloth: painted board with the four speakers.
        const float half = speakerSpacing * 0.5f + 230.0f;
        // The middle of the four caps: halfway between the upper two, and half a spacing down. For
        // CAB A this is about (1102.8, 772.6).
        const juce::Point<float> centre ((f.leftCap.x + f.rightCap.x) * 0.5f, f.leftCap.y + speakerSpacing * 0.5f);
        const auto baffle = juce::Rectangle<float> (2.0f * half, 2.0f * half).withCentre (centre);
        juce::Path opening;
        opening.addRoundedRectangle (baffle, 10.0f);
        {
            juce::Graphics::ScopedSaveState inside (g);
            g.reduceClipRegion (opening);
            // The casts drop fractions of the position and the size, less than one unit each; the
            // two extra units make up for both, so the board reaches the right and lower edges.
            place (g,
                   materials::paintedMetal ((int) baffle.getWidth() + 2, (int) baffle.getHeight() + 2,
                                            juce::Colour (0xff161618), f.seed + 2U),
                   (int) baffle.getX(), (int) baffle.getY());
            // Drawn once and placed four times, so the speakers of one cabinet share the same
            // grain.
            const auto cone = speaker (f.speaker, f.seed + 7U);
            for (const auto& cap : { f.leftCap, f.rightCap, f.leftCap + juce::Point<float> (0.0f, speakerSpacing),
                                     f.rightCap + juce::Point<float> (0.0f, speakerSpacing) })
            {
                juce::Path ring;
                // The same radius of 196 as the speaker's outline. The shadow must come before the
                // image that covers its middle.
                ring.addEllipse (cap.x - 196.0f, cap.y - 196.0f, 392.0f, 392.0f);
                softShadow (g, ring, 14.0f, shadowOffset (6.0f), 0.8f);
                // The image's middle, 200, lands exactly on the cap's point, fractions included;
                // whole-pixel placing would shift it from the given position.
                place (g, cone, juce::Rectangle<float> (cap.x - 200.0f, cap.y - 200.0f, 400.0f, 400.0f));
            }
        }
        // Comes after the speakers, so the shadow of the opening's rim falls on them too.
        innerShadow (g, opening, 20.0f, 0.95f);
        if (f.piping)
        {
            juce::Path line;
            // Five units outside the opening, so the piping runs around it on the covering.
            line.addRoundedRectangle (baffle.expanded (5.0f), 14.0f);
            materials::piping (g, line, f.trim, 7.0f);
        }

        // Centred in the strip between the top of the body and the top of the baffle, about 52
        // units high for CAB A.
        materials::chromeWord (g, "GRISAL", sans (40.0f, true, 0.12f),
                               { body.getCentreX(), (body.getY() + baffle.getY()) * 0.5f }, 4.0f);
    }
    bevel (g, shape, 2.0f, 0.25f, 0.5f);

    // Black metal corners over the covering.
    for (const auto& [x, y, sx, sy] : { std::tuple<float, float, float, float> { body.getX(), body.getY(), 1.0f, 1.0f },
                                        { body.getRight(), body.getY(), -1.0f, 1.0f },
                                        { body.getX(), body.getBottom(), 1.0f, -1.0f },
                                        { body.getRight(), body.getBottom(), -1.0f, -1.0f } })
    {
        // Drawn for the upper left corner with the cabinet's corner at (0, 0). The first curve
        // spans 18 units, as the body's rounding does.
        juce::Path corner;
        corner.startNewSubPath (0.0f, 18.0f);
        corner.quadraticTo (0.0f, 0.0f, 18.0f, 0.0f);
        corner.lineTo (86.0f, 0.0f);
        corner.quadraticTo (64.0f, 12.0f, 52.0f, 28.0f);
        corner.quadraticTo (30.0f, 36.0f, 28.0f, 52.0f);
        corner.quadraticTo (12.0f, 64.0f, 0.0f, 86.0f);
        corner.closeSubPath();
        // Mirrors about the corner first, then moves it into place; the other order would mirror
        // the position too. At the lower left, the point (0, 86) ends at (599, 1190).
        corner.applyTransform (juce::AffineTransform::scale (sx, sy).translated (x, y));
        softShadow (g, corner, 6.0f, shadowOffset (4.0f), 0.7f);
        // Follows the mirroring, so each piece runs from lighter at its outer corner to nearly
        // black inside. The brightest stop is 22 units in, where the screw sits.
        juce::ColourGradient metal (juce::Colour (0xff4a4b50), x + sx * 6.0f, y + sy * 6.0f, juce::Colour (0xff0d0d0e),
                                    x + sx * 70.0f, y + sy * 70.0f, false);
        metal.addColour (0.25, juce::Colour (0xff8d8f95));
        g.setGradientFill (metal);
        g.fillPath (corner);
        // Not mirrored, so each piece is lit from the upper left like the rest of the cabinet.
        bevel (g, corner, 1.5f, 0.35f, 0.5f);
        materials::screw (g, x + sx * 22.0f, y + sy * 22.0f, 11.0f, 0.4f);
    }
}

// A direct box on the floor where the cabinet would stand: the signal goes straight out.
void drawDirectBox (juce::Graphics& g)
{
    // Centred at x = 1103, within a unit of the cabinet's middle, so the box stands where the
    // cabinet would.
    const juce::Rectangle<float> face (963.0f, 1030.0f, 280.0f, 150.0f);
    juce::ColourGradient pool (juce::Colour (0x30ffe0b0), face.getCentreX(), face.getBottom() + 10.0f,
                               juce::Colour (0x00ffe0b0), face.getCentreX() + 520.0f, face.getBottom() + 10.0f, true);
    // A faint warm glow on the floor goes first, so the dark contact shadow lies on top of it.
    g.setGradientFill (pool);
    g.fillEllipse (face.getCentreX() - 520.0f, face.getBottom() - 80.0f, 1040.0f, 180.0f);
    juce::ColourGradient under (juce::Colour (0xb0000000), face.getCentreX(), face.getBottom(),
                                juce::Colour (0x00000000), face.getCentreX() + 200.0f, face.getBottom(), true);
    g.setGradientFill (under);
    g.fillEllipse (face.getX() - 40.0f, face.getBottom() - 24.0f, face.getWidth() + 80.0f, 48.0f);

    // The cable from its input, off to the right across the floor.
    juce::Path cable;
    // Starts at the centre of the input jack drawn further down. The end at (1663, 1330) stays on
    // the canvas, which ends at 1670 and 1350; moving the box moves most of the cable with it.
    cable.startNewSubPath (face.getRight() - 46.0f, face.getCentreY() + 8.0f);
    cable.cubicTo (face.getRight() + 60.0f, face.getCentreY() + 30.0f, face.getRight() + 120.0f, 1300.0f,
                   face.getRight() + 420.0f, 1330.0f);
    juce::Path solid;
    // Turns the line into a filled outline, so the shadow and the cable itself come from the same
    // shape.
    juce::PathStrokeType (14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (solid, cable);
    softShadow (g, solid, 8.0f, shadowOffset (6.0f), 0.7f);
    g.setColour (juce::Colour (0xff0b0b0c));
    g.fillPath (solid);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    // A thin line moved up and left, toward the light, makes the flat black band look round.
    g.strokePath (cable, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (-3.0f, -2.0f));

    materials::plate (
        g, face, 10.0f,
        materials::paintedMetal ((int) face.getWidth(), (int) face.getHeight(), juce::Colour (0xff34414c), 811U),
        10.0f);
    text (g, "DIRECT", sans (26.0f, true, 0.2f), face.withHeight (56.0f).withTrimmedLeft (24.0f),
          juce::Justification::centredLeft, juce::Colour (0xffe8e4da));
    // Starts at the same 24 units from the left as the line above, so the two legends align.
    text (g, "CABINET OFF", sans (13.0f, true, 0.22f), { face.getX() + 24.0f, face.getY() + 50.0f, 200.0f, 18.0f },
          juce::Justification::centredLeft, juce::Colour (0xc0e8e4da));
    // An output socket and the input jack the cable plugs into.
    const juce::Point<float> xlr (face.getX() + 72.0f, face.getBottom() - 44.0f);
    // Built up from the outside in: the nut, a dark disc of radius 16 over its middle, then three
    // pins, two above and one below.
    materials::hexNut (g, xlr, 26.0f);
    g.setColour (juce::Colour (0xff0a0a0b));
    g.fillEllipse (xlr.x - 16.0f, xlr.y - 16.0f, 32.0f, 32.0f);
    g.setColour (juce::Colour (0xffb9bcc2));
    for (const auto& [dx, dy] : { std::pair<float, float> { -6.0f, -4.0f }, { 6.0f, -4.0f }, { 0.0f, 7.0f } })
        g.fillEllipse (xlr.x + dx - 2.5f, xlr.y + dy - 2.5f, 5.0f, 5.0f);
    materials::hexNut (g, { face.getRight() - 46.0f, face.getCentreY() + 8.0f }, 18.0f);
    g.setColour (juce::Colour (0xff0a0a0b));
    // The hole's centre works out at 46 from the right and 8 below the middle, the same point as
    // the nut and the cable's start.
    g.fillEllipse (face.getRight() - 56.0f, face.getCentreY() - 2.0f, 20.0f, 20.0f);
    materials::jewelLamp (g, { face.getRight() - 46.0f, face.getY() + 32.0f }, 9.0f, juce::Colour (0xff39d15a), true);
}
} // namespace

// Archives one image for each cabinet and one for no cabinet, and adds an entry to `origins` for
// each. Encoding goes on after the return, so `writeManifests` still has to be called on `out`.
void addCabPageLayers (Output& out, juce::DynamicObject& origins)
{
    // CAB A has no piping, so its trim stays at the default and is not read. Each cabinet has its
    // own seed, which gives its textures a different grain.
    const CabFront fronts[] {
        { "CAB A.png",
          juce::Colour (0xff181513),
          {},
          false,
          { 881.111f, 550.895f },
          { 1324.506f, 550.792f },
          { juce::Colour (0xff2d2c2a), juce::Colour (0xff1c1c1d), juce::Colour (0xff1e1e1f), 0.0f },
          401U },
        { "CAB B.png",
          juce::Colour (0xff161413),
          juce::Colour (0xffe9e1cf),
          true,
          { 881.153f, 550.95f },
          { 1324.597f, 550.872f },
          { juce::Colour (0xff1e1d1c), juce::Colour (0xff9ea0a5), juce::Colour (0xff191919), 1.0f },
          402U },
        { "CAB C.png",
          juce::Colour (0xffd6cab0),
          juce::Colour (0xff4a2d1d),
          true,
          { 881.135f, 550.926f },
          { 1324.526f, 550.792f },
          { juce::Colour (0xff7a5b38), juce::Colour (0xffc9b48a), juce::Colour (0xff3a2a1c), 0.0f },
          403U },
    };
    // Every layer is drawn in design units on the shared canvas.
    const auto layer = [&] (const juce::String& name, const std::function<void (juce::Graphics&)>& draw)
    {
        // Starts transparent, so the page background shows wherever a layer draws nothing.
        auto image = newImage (canvas.getWidth(), canvas.getHeight());
        {
            juce::Graphics g (image);
            // Moves the canvas's corner to pixel (0, 0), one unit to a pixel: CAB A's left cap at
            // (881.111, 550.895) lands at (341.111, 330.895). Drawing code can keep using page
            // coordinates.
            g.setOrigin (-canvas.getX(), -canvas.getY());
            draw (g);
        }
        out.archivePng ("revision/pages/" + name, image);
        // The same corner for each layer, so they can replace one another without shifting. It
        // must agree with the origin set above.
        origins.setProperty (name, juce::Array<juce::var> { canvas.getX(), canvas.getY() });
    };
    // Capturing `f` by reference is enough because `layer` runs the drawing before it returns.
    for (const auto& f : fronts)
        layer (f.layer, [&f] (juce::Graphics& g) { drawCabFront (g, f); });
    layer ("NO CAB.png", drawDirectBox);
}
} // namespace art
