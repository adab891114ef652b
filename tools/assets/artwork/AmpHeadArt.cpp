// The two amp heads on their 2000 x 1348 canvas: "KAV TARN" (first bank; black covering, its trim
// drawn once in teal and once in rose so the editor can take the rose trim through its colour
// mask) and "KAV TOVIN" (second bank; cream covering, oxblood cloth, gold panel). Legends, scale
// marks and sockets are printed around the layout description's rectangles.
#include "Artwork.h"
#include "LayoutDescription.h"
#include "Materials.h"

#include "widgets/KavHeadSilhouette.h"

#include <cmath>

namespace art
{
namespace
{
constexpr int W = 2000, H = 1348;

// The opening of the front baffle; the trim runs just outside it, inside the frame band the
// editor's colour mask reads.
const juce::Rectangle<float> opening { 140.0f, 409.0f, 1720.0f, 573.0f };
// Inset 12 units from the opening on the left, right and top. It ends at y 685 and the panel
// starts at 697, so a 12-unit strip of the dark baffle shows between them. Both rectangles also
// set the pixel size of their textures in texturesFor, so keep their sizes whole numbers: the
// casts there drop any fraction.
const juce::Rectangle<float> grilleArea { 152.0f, 421.0f, 1696.0f, 264.0f };
const juce::Rectangle<float> panelArea { 156.0f, 697.0f, 1688.0f, 275.0f };
constexpr float knobCentreY = 850.0f;

// One head's colours and texture settings. makeAmpHeads fills it by position, so a field added or
// moved here must be added or moved in both initialisers too; two neighbouring values of the same
// type could change places without a compile error.
struct HeadLook
{
    juce::Colour covering;
    float grain;
    juce::Colour trim;
    juce::Colour threadA, threadB;
    float pitch;
    juce::Colour panel;
    juce::Colour ink;
    // Handed to printed with each legend, number and caption on the panel, so one value governs
    // how they all sit on the metal.
    float inkLift;
    const char* model;
    juce::Colour crownInk;
    // Base of three consecutive seeds: texturesFor uses it for the covering, plus 1 for the cloth
    // and plus 2 for the panel. With 101 these are 101, 102 and 103, so looks whose seeds lie at
    // least three apart share none.
    std::uint32_t seed;
};

// Kept apart from the drawing so that one set can serve several renders of the same head, which
// then differ in nothing but the trim.
struct Textures
{
    juce::Image covering, cloth, panel;
};

Textures texturesFor (const HeadLook& look)
{
    return { materials::tolex (1870, 770, look.covering, look.grain, look.seed),
             materials::grilleCloth ((int) grilleArea.getWidth(), (int) grilleArea.getHeight(), look.threadA,
                                     look.threadB, look.pitch, look.seed + 1U),
             materials::brushedMetal ((int) panelArea.getWidth(), (int) panelArea.getHeight(), look.panel, 0.55f,
                                      look.seed + 2U) };
}

// Here x and y give the cap's outermost corner, and the flags say which corner of the head that
// is. For the upper right cap at (1926, 340) the box runs from x 1814 to 1926 and from y 340 to
// 452. The box corner itself stays square in the path; it is drawHead's clip to the silhouette
// that trims it.
void cornerCap (juce::Graphics& g, float x, float y, bool right, bool bottom)
{
    const float s = 112.0f;
    const juce::Rectangle<float> box (right ? x - s : x, bottom ? y - s : y, s, s);
    // Square toward the inside of the head, round at the head's own corner.
    juce::Path shape;
    const float cx = right ? box.getRight() : box.getX(), cy = bottom ? box.getBottom() : box.getY();
    const float ix = right ? box.getX() : box.getRight(), iy = bottom ? box.getY() : box.getBottom();
    shape.startNewSubPath (cx, cy);
    shape.lineTo (ix, cy);
    // The inner edge bows slightly toward the middle of the head. For the upper left cap the
    // straight line between its ends has its midpoint at (130, 396), and the control point lies 10
    // units further in, at (140, 406). The signs flip with the flags so that each cap bows inward.
    shape.quadraticTo ((cx + ix) * 0.5f + (right ? -10.0f : 10.0f), (cy + iy) * 0.5f + (bottom ? -10.0f : 10.0f), cx,
                       iy);
    shape.closeSubPath();
    softShadow (g, shape, 10.0f, shadowOffset (6.0f), 0.7f);
    // Runs from the box's upper left to its lower right whichever corner is drawn, so the light
    // comes from the same side on all four caps instead of being mirrored with the shape.
    juce::ColourGradient chrome (juce::Colour (0xfff0f0f2), box.getX(), box.getY(), juce::Colour (0xff3b3c40),
                                 box.getRight(), box.getBottom(), false);
    chrome.addColour (0.35, juce::Colour (0xffb8babf));
    chrome.addColour (0.5, juce::Colour (0xff6c6e74));
    chrome.addColour (0.62, juce::Colour (0xffcfd1d6));
    g.setGradientFill (chrome);
    g.fillPath (shape);
    bevel (g, shape, 2.0f, 0.6f, 0.5f);
    // Rivet.
    const float rx = cx + (right ? -30.0f : 30.0f), ry = cy + (bottom ? -30.0f : 30.0f);
    juce::ColourGradient rivet (juce::Colour (0xffffffff), rx - 4.0f, ry - 4.0f, juce::Colour (0xff45464b), rx + 5.0f,
                                ry + 5.0f, false);
    g.setGradientFill (rivet);
    g.fillEllipse (rx - 6.0f, ry - 6.0f, 12.0f, 12.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (rx - 6.0f, ry - 6.0f, 12.0f, 12.0f, 1.0f);
}

void logo (juce::Graphics& g, juce::Point<float> centre)
{
    const auto f = sans (150.0f, true, 0.04f);
    auto p = textPath ("KAV", f, 0.0f, 0.0f);
    p.applyTransform (juce::AffineTransform::shear (-0.22f, 0.0f));
    // Measured after the shear, because slanting the letters moves their bounds. Centring on the
    // upright bounds would leave the word off to one side.
    const auto b = p.getBounds();
    p.applyTransform (juce::AffineTransform::translation (centre.x - b.getCentreX(), centre.y - b.getCentreY()));
    const auto r = p.getBounds();
    softShadow (g, p, 10.0f, shadowOffset (9.0f), 0.85f);
    // A dark outline and a chrome edge round the letters' face.
    g.setColour (juce::Colour (0xff101012));
    // The strokes go from wide to narrow: 7 units of near black, then 4 of chrome on the same
    // outline, which leaves a dark edge 1.5 units wide outside the chrome. The lettering comes
    // last, over the strokes' inner halves.
    g.strokePath (p, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved));
    juce::ColourGradient chrome (juce::Colour (0xffffffff), 0.0f, r.getY(), juce::Colour (0xff55575d), 0.0f,
                                 r.getBottom(), false);
    chrome.addColour (0.42, juce::Colour (0xffc9ccd2));
    chrome.addColour (0.5, juce::Colour (0xff6f727a));
    chrome.addColour (0.58, juce::Colour (0xffe4e6ea));
    g.setGradientFill (chrome);
    g.strokePath (p, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved));
    materials::chromeLettering (g, p, 3.0f);
}

// Spreads the dots over 300 degrees, from lower left over the top to lower right. The count must
// be at least 2, since the step divides by count - 1, and should be odd so that the middle dot
// lands exactly at the top.
void scaleDots (juce::Graphics& g, juce::Point<float> c, float radius, int count, juce::Colour ink)
{
    for (int i = 0; i < count; ++i)
    {
        // Zero degrees points straight up and angles grow clockwise, hence sine for x and minus
        // cosine for y below. With 11 dots the step is 30 degrees: dot 0 is at -150, dot 5 at 0
        // and dot 10 at 150, and those three are the larger ones.
        const float a = juce::degreesToRadians (-150.0f + 300.0f * (float) i / (float) (count - 1));
        const bool major = i == 0 || i == count - 1 || i == count / 2;
        const float d = major ? 4.6f : 3.2f;
        g.setColour (ink.withMultipliedAlpha (major ? 0.95f : 0.75f));
        g.fillEllipse (c.x + std::sin (a) * radius - d * 0.5f, c.y - std::cos (a) * radius - d * 0.5f, d, d);
    }
}

void inputJack (juce::Graphics& g, juce::Point<float> c)
{
    materials::hexNut (g, c, 27.0f);
    // Dark at the upper left and light at the lower right, the reverse of the corner caps' chrome.
    juce::ColourGradient barrel (juce::Colour (0xff505155), c.x - 14.0f, c.y - 14.0f, juce::Colour (0xffe0e1e4),
                                 c.x + 14.0f, c.y + 14.0f, false);
    g.setGradientFill (barrel);
    g.fillEllipse (c.x - 16.0f, c.y - 16.0f, 32.0f, 32.0f);
    g.setColour (juce::Colour (0xff050505));
    g.fillEllipse (c.x - 10.0f, c.y - 10.0f, 20.0f, 20.0f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawEllipse (c.x - 10.0f, c.y - 10.0f, 20.0f, 20.0f, 1.0f);
}

// Paints from back to front: plate, screws, print, then sockets and lamp. Most positions come from
// the layout description by element name, so a renamed element must be renamed here as well. The
// rows' heights, the dividers and the jewel lamp are literals and do not follow the layout.
void drawPanel (juce::Graphics& g, const HeadLook& look, const juce::Image& texture)
{
    materials::plate (g, panelArea, 10.0f, texture, 5.0f);
    // The last argument is derived from the screw's position, so the four screws get four
    // different values and still come out the same on each run.
    for (const float x : { panelArea.getX() + 20.0f, panelArea.getRight() - 20.0f })
        for (const float y : { panelArea.getY() + 20.0f, panelArea.getBottom() - 20.0f })
            materials::screw (g, x, y, 15.0f, x * 0.013f + y * 0.07f);

    const auto legendFont = sans (22.0f, true, 0.12f);
    const auto lift = look.inkLift;
    for (const auto& legend : layout::headLegends())
    {
        const auto& e = layout::find (legend.element);
        printed (g, legend.text, legendFont, { e.centreX() - 90.0f, 708.0f, 180.0f, 26.0f },
                 juce::Justification::centred, look.ink, lift);
    }
    // The jack is placed by its own constants rather than by an element, so its legend is printed
    // apart from the loop but on the same row.
    printed (g, "INPUT", legendFont, { layout::inputJackX - 90.0f, 708.0f, 180.0f, 26.0f },
             juce::Justification::centred, look.ink, lift);
    inputJack (g, { layout::inputJackX, layout::inputJackY });

    for (const char* name : { "in", "low", "mid", "high", "tight", "tame", "presence", "depth" })
    {
        const auto& e = layout::find (name);
        scaleDots (g, { e.centreX(), e.centreY() }, 63.0f, 11, look.ink);
    }

    // The gain selector: its nine positions numbered outside the lamp ring.
    const auto& gain = layout::find ("ampSelect");
    const auto numbers = sans (17.0f, true, 0.0f);
    for (int i = 0; i < 9; ++i)
    {
        // Nine positions need eight steps, and 300 / 8 gives 37.5 degrees. Number 1 is at -150,
        // number 5 at the top and number 9 at 150.
        const float a = juce::degreesToRadians (-150.0f + 37.5f * (float) i);
        const float x = gain.centreX() + std::sin (a) * 109.0f, y = gain.centreY() - std::cos (a) * 109.0f;
        printed (g, juce::String (i + 1), numbers, { x - 12.0f, y - 10.0f, 24.0f, 20.0f }, juce::Justification::centred,
                 look.ink, lift);
    }
    // The lamps' sockets; the lamps themselves are the gain strip drawn over them.
    for (int i = 0; i < 9; ++i)
    {
        // Must stay the same formula as for the numbers above, or the sockets drift away from
        // their figures. At radius 86 a socket 18 units wide reaches out to 95, inside the
        // numbers' radius of 109.
        const float a = juce::degreesToRadians (-150.0f + 37.5f * (float) i);
        const float x = gain.centreX() + std::sin (a) * 86.0f, y = gain.centreY() - std::cos (a) * 86.0f;
        juce::Path socket;
        socket.addEllipse (x - 9.0f, y - 9.0f, 18.0f, 18.0f);
        g.setColour (juce::Colour (0xff18181a));
        g.fillPath (socket);
        innerShadow (g, socket, 3.0f, 0.9f);
        bevel (g, socket, 1.0f, 0.3f, 0.5f);
    }

    // Group captions between bracket lines, and dividers between the groups.
    const auto caption = sans (15.0f, true, 0.22f);
    // Draws a line with a gap for the caption and a short upright at each end. The first element
    // must be the left one, and the span must be wider than the caption. With centres at 700 and
    // 900 and a text width of 100, the line runs from 650 to 750 and again from 850 to 950, with
    // the words centred on 800.
    const auto group = [&] (const char* first, const char* last, const char* text)
    {
        const auto& a = layout::find (first);
        const auto& b = layout::find (last);
        const float x0 = a.centreX() - 50.0f, x1 = b.centreX() + 50.0f, y = 942.0f;
        // The extra 18 units leave 9 of clear metal on either side of the words.
        const float textWidth = caption.getStringWidthFloat (text) + 18.0f;
        const float cx = (x0 + x1) * 0.5f;
        g.setColour (look.ink.withMultipliedAlpha (0.7f));
        g.fillRect (x0, y - 0.75f, cx - textWidth * 0.5f - x0, 1.5f);
        g.fillRect (cx + textWidth * 0.5f, y - 0.75f, x1 - cx - textWidth * 0.5f, 1.5f);
        g.fillRect (x0, y - 7.0f, 1.5f, 7.0f);
        g.fillRect (x1 - 1.5f, y - 7.0f, 1.5f, 7.0f);
        printed (g, text, caption, { cx - textWidth * 0.5f, y - 10.0f, textWidth, 20.0f }, juce::Justification::centred,
                 look.ink, lift);
    };
    group ("low", "high", "EQUALISATION");
    group ("tight", "tame", "FOCUS");
    group ("presence", "depth", "POWER AMP");
    // Fixed positions: if the layout moves a group of knobs, these have to be moved by hand.
    for (const float x : { 641.0f, 1085.0f, 1395.0f, 1683.0f })
    {
        g.setColour (look.ink.withMultipliedAlpha (0.3f));
        g.fillRect (x, 716.0f, 1.5f, 236.0f);
    }

    const auto& boost = layout::find ("boost switch");
    // The word's box ends 6 units above the switch's top edge.
    printed (g, "ON", sans (13.0f, true, 0.1f), { boost.centreX() - 30.0f, (float) boost.y - 22.0f, 60.0f, 16.0f },
             juce::Justification::centred, look.ink.withMultipliedAlpha (0.8f), lift);
    materials::jewelLamp (g, { 1812.0f, 776.0f }, 13.0f, juce::Colour (0xffff9a2e), true);

    // The bank switch: up plays the second head, down the first.
    const auto& bank = layout::find ("amp bank switch");
    const auto small = sans (12.0f, true, 0.1f);
    printed (g, "TOVIN", small, { bank.centreX() - 30.0f, (float) bank.y - 20.0f, 60.0f, 15.0f },
             juce::Justification::centred, look.ink.withMultipliedAlpha (0.8f), lift);
    printed (g, "TARN", small, { bank.centreX() - 30.0f, (float) (bank.y + bank.height) + 4.0f, 60.0f, 15.0f },
             juce::Justification::centred, look.ink.withMultipliedAlpha (0.8f), lift);
}

// Draws one complete head. The trim is a parameter of its own and look.trim is not read here,
// which lets the same look and textures be rendered in a second trim colour.
juce::Image drawHead (const HeadLook& look, const Textures& t, juce::Colour trim)
{
    auto image = newImage (W, H);
    juce::Graphics g (image);
    const auto body = KavHeadSilhouette::path();
    const auto bounds = body.getBounds();
    // Holds for the rest of the function, so no later layer can paint outside the silhouette,
    // shadows included.
    g.reduceClipRegion (body);

    // Starting 2 pixels up and left of the outline keeps its soft edge covered. The texture has
    // the fixed size set in texturesFor and must still reach past the right and bottom edges from
    // here, so a larger silhouette needs a larger texture.
    place (g, t.covering, (int) bounds.getX() - 2, (int) bounds.getY() - 2);
    // A box with rounded edges: the whole rim turns away from the light.
    edgeShade (g, body, 26.0f, 0.55f, { 0.0f, 0.0f });
    edgeShade (g, body, 10.0f, 0.35f, shadowOffset (5.0f));

    // The front baffle, sunk into the frame.
    juce::Path baffle;
    baffle.addRoundedRectangle (opening, 16.0f);
    g.setColour (juce::Colour (0xff0c0b0a));
    g.fillPath (baffle);
    innerShadow (g, baffle, 22.0f, 0.95f);

    juce::Path cloth;
    cloth.addRoundedRectangle (grilleArea, 8.0f);
    {
        // The cloth's clip has to end with this block. The cloth stops at y 685, so a clip still
        // in force would remove the whole panel, which starts at 697.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (cloth);
        place (g, t.cloth, (int) grilleArea.getX(), (int) grilleArea.getY());
        // Speakers behind the cloth darken it a little where they sit.
        for (const float x : { 560.0f, 1440.0f })
        {
            // A radial fade from about 15 per cent black to nothing over 330 units, centred on the
            // cloth's middle height. The two circles end at x 890 and 1110, so they do not meet
            // behind the logo.
            juce::ColourGradient cone (juce::Colour (0x26000000), x, 553.0f, juce::Colour (0x00000000), x + 330.0f,
                                       553.0f, true);
            g.setGradientFill (cone);
            g.fillRect (grilleArea);
        }
    }
    innerShadow (g, cloth, 14.0f, 0.9f);
    logo (g, { 1000.0f, 548.0f });

    drawPanel (g, look, t.panel);

    // Trim round the baffle opening.
    juce::Path trimLine;
    // The corner radius grows with the rectangle, 16 + 4 = 20, which keeps the trim parallel to
    // the opening round its corners.
    trimLine.addRoundedRectangle (opening.expanded (4.0f), 20.0f);
    materials::piping (g, trimLine, trim, 8.0f);

    cornerCap (g, 74.0f, 340.0f, false, false);
    cornerCap (g, 1926.0f, 340.0f, true, false);
    cornerCap (g, 74.0f, 1045.0f, false, true);
    cornerCap (g, 1926.0f, 1045.0f, true, true);

    // The raised crown carries the model name.
    const auto nameFont = sans (27.0f, true, 0.55f);
    const auto nameBox = juce::Rectangle<float> (700.0f, 304.0f, 600.0f, 34.0f);
    // The dark copy, shifted down and to the right, must go first so that the coloured name lies
    // on top of it.
    text (g, look.model, nameFont, nameBox.translated (1.5f, 2.5f), juce::Justification::centred,
          juce::Colours::black.withAlpha (0.8f));
    text (g, look.model, nameFont, nameBox, juce::Justification::centred, look.crownInk);
    juce::Path crownEdge;
    crownEdge.startNewSubPath (600.0f, 319.0f);
    // The highlight peaks at y 301 near the middle (a quarter of 319 plus three quarters of 295),
    // just above the name's box, which starts at 304.
    crownEdge.cubicTo (817.0f, 295.0f, 1187.0f, 295.0f, 1400.0f, 319.0f);
    g.setColour (juce::Colours::white.withAlpha (0.28f));
    g.strokePath (crownEdge, juce::PathStrokeType (2.0f));

    // The room's lamp: the head's upper left a little brighter than its lower right.
    juce::ColourGradient light (juce::Colour (0x14ffffff), bounds.getX(), bounds.getY(), juce::Colour (0x30000000),
                                bounds.getRight(), bounds.getBottom(), false);
    // Laid over the finished head so that covering, cloth, panel and metal all share one light,
    // from about 8 per cent white to 19 per cent black.
    g.setGradientFill (light);
    g.fillPath (body);
    return image;
}
} // namespace

// Writes three pictures from two looks.
void makeAmpHeads (Output& out)
{
    const HeadLook tarn { juce::Colour (0xff181513),
                          7.0f,
                          juce::Colour (0xff1fae9e),
                          juce::Colour (0xff242322),
                          juce::Colour (0xff8a857b),
                          4.6f,
                          juce::Colour (0xffb7b9be),
                          juce::Colour (0xff121214),
                          0.35f,
                          "T A R N",
                          juce::Colour (0xffe6dfcf),
                          101U };
    // Made once and used for both TARN pictures, so their grain and weave match pixel for pixel
    // and the trim is the one thing that differs.
    const auto tarnTextures = texturesFor (tarn);
    out.archivePng ("revision/pages/KAV TARN ORIGINAL.png", drawHead (tarn, tarnTextures, tarn.trim));
    out.archivePng ("revision/pages/KAV TARN PINK.png", drawHead (tarn, tarnTextures, juce::Colour (0xffd98a86)));

    const HeadLook tovin { juce::Colour (0xffd6cab0),
                           6.0f,
                           juce::Colour (0xff4a2d1d),
                           juce::Colour (0xff5e1f1d),
                           juce::Colour (0xff2e0f0f),
                           4.6f,
                           juce::Colour (0xffc6a66d),
                           juce::Colour (0xff2a1a0d),
                           0.3f,
                           "T O V I N",
                           juce::Colour (0xff3a2414),
                           202U };
    out.archivePng ("revision/pages/KAV TOVIN ORIGINAL.png", drawHead (tovin, texturesFor (tovin), tovin.trim));
}
} // namespace art
