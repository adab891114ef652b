// The design assets compiled into the module: the chrome's SVG symbols, written as text at their
// intrinsic sizes, and its few PNG icons and the maker's logo. Page icons keep their secondary
// parts at opacity 0.4, which the editor's lit variant raises to full.
#include "Artwork.h"
#include "Materials.h"

#include <cmath>

namespace art
{
namespace
{
// The width and height go in as text and serve both as the size and as the view box, so one unit
// in the body is one pixel at the intrinsic size and values such as 48.9598 are not rounded. The
// body is inserted as it stands, so it must be complete markup.
juce::String svg (const char* width, const char* height, const juce::String& body)
{
    return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + width + "\" height=\"" + height
           + "\" viewBox=\"0 0 " + width + " " + height + "\">\n" + body + "</svg>\n";
}

// A knob face: bevelled bezel, a dark gap and a softly domed cap, at any of the three sizes.
juce::String knobRing (const char* size, float s)
{
    // Lengths are written for a face 99 across and scaled to the wanted size, with three decimals.
    // For 149 the bezel's radius of 48.6 becomes 73.145, and for 65.34, a factor of 0.66, it
    // becomes 32.076.
    const auto n = [s] (float v) { return juce::String (v * s / 99.0f, 3); };
    const auto c = n (49.5f);
    // Each circle covers the middle of the one before, so the order matters: of the bezel a ring 3
    // wide stays visible, then 1.8 of the dark gap, then the cap with a faint highlight just
    // inside its edge. The gradients use fractions of the shape they fill and so need no scaling.
    return svg (
        size, size,
        "<defs>\n"
        "<linearGradient id=\"b\" x1=\"0.15\" y1=\"0\" x2=\"0.85\" y2=\"1\"><stop offset=\"0\" stop-color=\"#8d8e94\"/>"
        "<stop offset=\"0.45\" stop-color=\"#3a3b3f\"/><stop offset=\"1\" stop-color=\"#0b0b0c\"/></linearGradient>\n"
        "<radialGradient id=\"f\" cx=\"0.38\" cy=\"0.32\" r=\"0.8\"><stop offset=\"0\" stop-color=\"#34353a\"/>"
        "<stop offset=\"0.7\" stop-color=\"#18181b\"/><stop offset=\"1\" stop-color=\"#0e0e10\"/></radialGradient>\n"
        "</defs>\n"
        "<circle cx=\""
            + c + "\" cy=\"" + c + "\" r=\"" + n (48.6f)
            + "\" fill=\"url(#b)\"/>\n"
              "<circle cx=\""
            + c + "\" cy=\"" + c + "\" r=\"" + n (45.6f)
            + "\" fill=\"#060607\"/>\n"
              "<circle cx=\""
            + c + "\" cy=\"" + c + "\" r=\"" + n (43.8f)
            + "\" fill=\"url(#f)\"/>\n"
              "<circle cx=\""
            + c + "\" cy=\"" + c + "\" r=\"" + n (43.2f)
            + "\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.12\" stroke-width=\"" + n (1.0f) + "\"/>\n");
}

// Ten points run clockwise from the top, tips and notches in turn. They span exactly 38.0423 x
// 36.1803, the view box of both star files, so a change to the points has to be matched there.
const char* starPoints = "19.0211,0 23.5114,13.8197 38.0423,13.8197 26.2866,22.3607 30.7768,36.1803 "
                         "19.0211,27.6393 7.26542,36.1803 11.7557,22.3607 0,13.8197 14.5308,13.8197";

void svgAssets (Output& out)
{
    // The case is inset by 1.6, so its 2.8 stroke, which reaches 1.4 outward, is not cut off at
    // the sides. The handle runs from 19.5 to 35.94, centred on 27.72, half the width. The panel
    // is dimmed by a fill opacity of 0.28, not the 0.4 used for secondary parts elsewhere.
    out.designAsset (
        "icon_amp.svg",
        svg ("55.44", "48.9598",
             "<path d=\"M19.5 10.2 V6.6 a3 3 0 0 1 3 -3 h10.44 a3 3 0 0 1 3 3 V10.2\" fill=\"none\" stroke=\"#ffffff\" "
             "stroke-width=\"2.4\"/>\n"
             "<rect x=\"1.6\" y=\"10.6\" width=\"52.24\" height=\"36.76\" rx=\"5\" fill=\"none\" stroke=\"#ffffff\" "
             "stroke-width=\"2.8\"/>\n"
             "<rect x=\"7\" y=\"16\" width=\"41.44\" height=\"15\" rx=\"2\" fill=\"#ffffff\" fill-opacity=\"0.28\"/>\n"
             "<circle cx=\"12\" cy=\"39.2\" r=\"2.6\" fill=\"#ffffff\"/><circle cx=\"21.8\" cy=\"39.2\" r=\"2.6\" "
             "fill=\"#ffffff\"/>\n"
             "<circle cx=\"31.6\" cy=\"39.2\" r=\"2.6\" fill=\"#ffffff\"/><circle cx=\"41.4\" cy=\"39.2\" r=\"2.6\" "
             "fill=\"#ffffff\"/>\n"));

    // The opacity sits on a group, so the four cones dim together. Their outlines are separate
    // circles at the same centres, drawn afterwards at full strength. The centres 15.2 and 33.76
    // add up to 48.96, which keeps the grid symmetric.
    out.designAsset (
        "icon_cab.svg",
        svg ("48.96", "48.96",
             "<rect x=\"1.5\" y=\"1.5\" width=\"45.96\" height=\"45.96\" rx=\"5\" fill=\"none\" stroke=\"#ffffff\" "
             "stroke-width=\"2.8\"/>\n"
             "<g opacity=\"0.4\"><circle cx=\"15.2\" cy=\"15.2\" r=\"7.6\" fill=\"#ffffff\"/><circle cx=\"33.76\" "
             "cy=\"15.2\" r=\"7.6\" fill=\"#ffffff\"/>\n"
             "<circle cx=\"15.2\" cy=\"33.76\" r=\"7.6\" fill=\"#ffffff\"/><circle cx=\"33.76\" cy=\"33.76\" r=\"7.6\" "
             "fill=\"#ffffff\"/></g>\n"
             "<circle cx=\"15.2\" cy=\"15.2\" r=\"7.6\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n"
             "<circle cx=\"33.76\" cy=\"15.2\" r=\"7.6\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n"
             "<circle cx=\"15.2\" cy=\"33.76\" r=\"7.6\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n"
             "<circle cx=\"33.76\" cy=\"33.76\" r=\"7.6\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n"));

    // Both arcs are centred on the dot's height: the inner runs from 4.6 to 15.56 and the outer
    // from 1.8 to 18.36, each with its middle at 10.08. Only the outer one is a secondary part.
    out.designAsset ("icon_fx_inner.svg",
                     svg ("20.16", "20.16",
                          "<circle cx=\"5\" cy=\"10.08\" r=\"3.4\" fill=\"#ffffff\"/>\n"
                          "<path d=\"M10.2 4.6 a7.2 7.2 0 0 1 0 10.96\" fill=\"none\" stroke=\"#ffffff\" "
                          "stroke-width=\"1.9\" stroke-linecap=\"round\"/>\n"
                          "<path d=\"M14.4 1.8 a11.4 11.4 0 0 1 0 16.56\" fill=\"none\" stroke=\"#ffffff\" "
                          "stroke-width=\"1.9\" stroke-linecap=\"round\" opacity=\"0.4\"/>\n"));

    // The footswitch plate and the small lamp are secondary, while the ring on the plate is full
    // strength and comes last to lie on top. Its centre, 16.2 by 35.25, is the middle of the
    // plate.
    out.designAsset (
        "icon_pedal.svg",
        svg ("32.4", "48.9595",
             "<rect x=\"1.5\" y=\"1.5\" width=\"29.4\" height=\"45.96\" rx=\"4.5\" fill=\"none\" stroke=\"#ffffff\" "
             "stroke-width=\"2.8\"/>\n"
             "<circle cx=\"9.6\" cy=\"11\" r=\"3.6\" fill=\"#ffffff\"/><circle cx=\"22.8\" cy=\"11\" r=\"3.6\" "
             "fill=\"#ffffff\"/>\n"
             "<circle cx=\"16.2\" cy=\"22\" r=\"1.8\" fill=\"#ffffff\" opacity=\"0.4\"/>\n"
             "<rect x=\"5.5\" y=\"28\" width=\"21.4\" height=\"14.5\" rx=\"3\" fill=\"#ffffff\" opacity=\"0.4\"/>\n"
             "<circle cx=\"16.2\" cy=\"35.25\" r=\"4\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n"));

    // Each fader cap is centred on its track: the first track's middle is 10.4 + 1.1 = 11.5 and
    // the cap's is 6.5 + 5 = 11.5. Moving one means moving the other. The caps are drawn after the
    // dimmed tracks and cover them.
    out.designAsset ("icon_post.svg",
                     svg ("46.08", "48.9595",
                          "<rect x=\"1.5\" y=\"1.5\" width=\"43.08\" height=\"45.96\" rx=\"4.5\" fill=\"none\" "
                          "stroke=\"#ffffff\" stroke-width=\"2.8\"/>\n"
                          "<g opacity=\"0.4\"><rect x=\"10.4\" y=\"8.5\" width=\"2.2\" height=\"32\" fill=\"#ffffff\"/>"
                          "<rect x=\"21.94\" y=\"8.5\" width=\"2.2\" height=\"32\" fill=\"#ffffff\"/>"
                          "<rect x=\"33.48\" y=\"8.5\" width=\"2.2\" height=\"32\" fill=\"#ffffff\"/></g>\n"
                          "<rect x=\"6.5\" y=\"26\" width=\"10\" height=\"5\" rx=\"1.5\" fill=\"#ffffff\"/>\n"
                          "<rect x=\"18.04\" y=\"14\" width=\"10\" height=\"5\" rx=\"1.5\" fill=\"#ffffff\"/>\n"
                          "<rect x=\"29.58\" y=\"31\" width=\"10\" height=\"5\" rx=\"1.5\" fill=\"#ffffff\"/>\n"));

    out.designAsset ("knob_ring_149.svg", knobRing ("149", 149.0f));
    // The file name carries the rounded size; the document itself is 65.34 across.
    out.designAsset ("knob_ring_65.svg", knobRing ("65.34", 65.34f));
    out.designAsset ("knob_ring_99.svg", knobRing ("99", 99.0f));

    // The one-unit inset keeps the whole 2 wide border inside the view box. The divider starts at
    // 24 and ends at 332, which leaves the same 24 on the right.
    out.designAsset (
        "mic_frame.svg",
        svg ("356", "705",
             "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
             "stop-color=\"#ffffff\" stop-opacity=\"0.1\"/>"
             "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0.03\"/></linearGradient></defs>\n"
             "<rect x=\"1\" y=\"1\" width=\"354\" height=\"703\" rx=\"18\" fill=\"url(#g)\" stroke=\"#ffffff\" "
             "stroke-opacity=\"0.22\" stroke-width=\"2\"/>\n"
             "<rect x=\"24\" y=\"78\" width=\"308\" height=\"1.5\" fill=\"#ffffff\" fill-opacity=\"0.18\"/>\n"));

    // The capsule, the cradle under it and the stand share the centre line x = 22 of the 44 wide
    // badge. The stand starts at 27.5, where the cradle's arc reaches its lowest point. The text
    // is shared by both microphone states, so an edit here changes both.
    const juce::String micGlyph = "<rect x=\"18.5\" y=\"10\" width=\"7\" height=\"14\" rx=\"3.5\" fill=\"#ffffff\"/>\n"
                                  "<path d=\"M15 20.5 a7 7 0 0 0 14 0 M22 27.5 V32 M18 32.5 H26\" fill=\"none\" "
                                  "stroke=\"#ffffff\" stroke-width=\"1.8\" stroke-linecap=\"round\"/>\n";
    // One opacity on the whole group dims the glyph evenly, even where its strokes meet. The
    // badge's own outline stays outside the group.
    out.designAsset ("mic_off.svg", svg ("44", "44",
                                         "<circle cx=\"22\" cy=\"22\" r=\"21\" fill=\"#1b1b1e\" stroke=\"#ffffff\" "
                                         "stroke-opacity=\"0.35\" stroke-width=\"2\"/>\n"
                                         "<g opacity=\"0.45\">"
                                             + micGlyph + "</g>\n"));
    // The glyph is recoloured by text replacement, which covers both its fill and its stroke
    // because both are written as #ffffff. A part added to the glyph with white spelled another
    // way would stay white on the amber badge.
    out.designAsset (
        "mic_on.svg",
        svg (
            "44.001", "44.001",
            "<defs><radialGradient id=\"l\" cx=\"0.5\" cy=\"0.4\" r=\"0.6\"><stop offset=\"0\" stop-color=\"#ffb45a\"/>"
            "<stop offset=\"1\" stop-color=\"#d9731c\"/></radialGradient></defs>\n"
            "<circle cx=\"22\" cy=\"22\" r=\"21\" fill=\"url(#l)\" stroke=\"#ffd9a6\" stroke-width=\"2\"/>\n"
                + micGlyph.replace ("#ffffff", "#1a1008")));

    // The slash runs through the badge's centre: its ends, 15.5, 31 and 28.5, 13, average to 22,
    // 22. It reaches about 11 units each way and so sticks out beyond the ring of radius 8.5.
    out.designAsset (
        "phase.svg",
        svg ("44", "44",
             "<circle cx=\"22\" cy=\"22\" r=\"21\" fill=\"#1b1b1e\" stroke=\"#ffffff\" stroke-opacity=\"0.35\" "
             "stroke-width=\"2\"/>\n"
             "<circle cx=\"22\" cy=\"22\" r=\"8.5\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.2\"/>\n"
             "<path d=\"M15.5 31 L28.5 13\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.2\" "
             "stroke-linecap=\"round\"/>\n"));

    // The stroke has the same colour as the fill and is there to round the corners. It adds 1.2 on
    // every side, which is why the triangle starts at 2.2 and not at the edge.
    out.designAsset ("preset_next.svg", svg ("27.3887", "24.25",
                                             "<path d=\"M6 2.2 L22.4 12.125 L6 22.05 Z\" fill=\"#ffffff\" "
                                             "stroke=\"#ffffff\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>\n"));
    // This is the next arrow mirrored about the width: 27.3887 - 6 = 21.3887 and 27.3887 - 22.4 =
    // 4.9887. A change to one arrow needs the same sum for the other.
    out.designAsset ("preset_prev.svg",
                     svg ("27.3887", "24.25",
                          "<path d=\"M21.3887 2.2 L4.9887 12.125 L21.3887 22.05 Z\" fill=\"#ffffff\" "
                          "stroke=\"#ffffff\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>\n"));

    // The first literal is wrapped in a juce::String because two plain character pointers cannot
    // be joined with +.
    out.designAsset (
        "star_filled.svg",
        svg ("38.0423", "36.1803", juce::String ("<polygon points=\"") + starPoints + "\" fill=\"#ffc861\"/>\n"));
    out.designAsset ("star_outline.svg",
                     svg ("38.0423", "36.1803",
                          juce::String ("<polygon points=\"") + starPoints
                              + "\" fill=\"#ffffff\" fill-opacity=\"0.08\" stroke=\"#ffffff\" stroke-width=\"3\"/>\n"));

    // The rim is 1.6 wide at radius 20, so it ends at 20.8 and lies wholly on the disc of radius
    // 21.
    out.designAsset ("toggle_off.svg", svg ("43.5596", "43.5596",
                                            "<defs><radialGradient id=\"d\" cx=\"0.4\" cy=\"0.35\" r=\"0.75\"><stop "
                                            "offset=\"0\" stop-color=\"#2c2d31\"/>"
                                            "<stop offset=\"1\" stop-color=\"#0d0d0f\"/></radialGradient></defs>\n"
                                            "<circle cx=\"21.7798\" cy=\"21.7798\" r=\"21\" fill=\"url(#d)\"/>\n"
                                            "<circle cx=\"21.7798\" cy=\"21.7798\" r=\"20\" fill=\"none\" "
                                            "stroke=\"#ffffff\" stroke-opacity=\"0.3\" stroke-width=\"1.6\"/>\n"));
    // The dark mark is a power symbol. Its arc takes the long way round from 16.4 to 27.16,
    // leaving a gap of 10.76 at the top, and the radius of 8.2 puts its centre at about 21.78, the
    // middle of the disc. The upright stroke passes through the gap.
    out.designAsset (
        "toggle_on.svg",
        svg ("43.5596", "43.5596",
             "<defs><radialGradient id=\"o\" cx=\"0.45\" cy=\"0.38\" r=\"0.7\"><stop offset=\"0\" "
             "stop-color=\"#ffcf85\"/>"
             "<stop offset=\"0.6\" stop-color=\"#f08a2a\"/><stop offset=\"1\" "
             "stop-color=\"#b35510\"/></radialGradient></defs>\n"
             "<circle cx=\"21.7798\" cy=\"21.7798\" r=\"21\" fill=\"url(#o)\"/>\n"
             "<circle cx=\"21.7798\" cy=\"21.7798\" r=\"20\" fill=\"none\" stroke=\"#ffe2b8\" stroke-width=\"1.6\"/>\n"
             "<path d=\"M16.4 15.6 a8.2 8.2 0 1 0 10.76 0\" fill=\"none\" stroke=\"#2a1405\" stroke-width=\"2.6\" "
             "stroke-linecap=\"round\"/>\n"
             "<path d=\"M21.7798 12 V21.4\" fill=\"none\" stroke=\"#2a1405\" stroke-width=\"2.6\" "
             "stroke-linecap=\"round\"/>\n"));
}

// White icons on transparent ground, drawn at 100 x 100.
juce::Image icon (const std::function<void (juce::Graphics&)>& draw)
{
    auto image = newImage (100, 100);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    draw (g);
    return image;
}

void pngAssets (Output& out)
{
    const juce::PathStrokeType line (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    out.designAsset ("dropdown_arrow.png", icon (
                                               [&] (juce::Graphics& g)
                                               {
                                                   // The chevron spans 26 to 74 across and 38 to 62
                                                   // down, so it is centred on 50, 50.
                                                   juce::Path p;
                                                   p.startNewSubPath (26.0f, 38.0f);
                                                   p.lineTo (50.0f, 62.0f);
                                                   p.lineTo (74.0f, 38.0f);
                                                   g.strokePath (p, line);
                                               }));
    out.designAsset (
        "midi.png",
        icon (
            [&] (juce::Graphics& g)
            {
                // Five pins and a notch in a ring, as on a MIDI socket. The listed points are pin
                // centres, hence the 5 taken off each to get the corner of a 10 wide circle. They
                // mirror about x = 50: 28 pairs with 72 and 33 with 67.
                g.drawEllipse (14.0f, 14.0f, 72.0f, 72.0f, 7.0f);
                for (const auto& [x, y] : std::vector<std::pair<float, float>> {
                         { 28.0f, 52.0f }, { 33.0f, 35.0f }, { 50.0f, 28.0f }, { 67.0f, 35.0f }, { 72.0f, 52.0f } })
                    g.fillEllipse (x - 5.0f, y - 5.0f, 10.0f, 10.0f);
                g.fillRoundedRectangle (42.0f, 70.0f, 16.0f, 9.0f, 2.5f);
            }));
    out.designAsset ("save.png", icon (
                                     [&] (juce::Graphics& g)
                                     {
                                         juce::Path body;
                                         // The step from 70, 14 to 86, 30 cuts the top right
                                         // corner at 45 degrees, which makes the outline read as a
                                         // floppy disk. The path is closed, so that corner and the
                                         // start are joined like the others.
                                         body.startNewSubPath (18.0f, 14.0f);
                                         body.lineTo (70.0f, 14.0f);
                                         body.lineTo (86.0f, 30.0f);
                                         body.lineTo (86.0f, 86.0f);
                                         body.lineTo (18.0f, 86.0f);
                                         body.closeSubPath();
                                         g.strokePath (body, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved,
                                                                                   juce::PathStrokeType::rounded));
                                         g.fillRect (32.0f, 14.0f, 32.0f, 20.0f);
                                         g.fillRoundedRectangle (30.0f, 54.0f, 44.0f, 24.0f, 3.0f);
                                     }));
    out.designAsset ("trash.png", icon (
                                      [&] (juce::Graphics& g)
                                      {
                                          g.fillRoundedRectangle (16.0f, 20.0f, 68.0f, 8.0f, 3.0f);
                                          // The handle ends at 21 and the lid starts at 20; the
                                          // one-pixel overlap avoids a seam between them.
                                          g.fillRoundedRectangle (38.0f, 11.0f, 24.0f, 10.0f, 3.0f);
                                          juce::Path bin;
                                          // The path stays open at the top. Its round ends reach
                                          // up to 30.5, which leaves a gap of 2.5 below the lid's
                                          // lower edge at 28.
                                          bin.startNewSubPath (24.0f, 34.0f);
                                          bin.lineTo (29.0f, 88.0f);
                                          bin.lineTo (71.0f, 88.0f);
                                          bin.lineTo (76.0f, 34.0f);
                                          g.strokePath (bin, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved,
                                                                                   juce::PathStrokeType::rounded));
                                          for (const float x : { 41.0f, 59.0f })
                                              g.fillRoundedRectangle (x - 2.5f, 42.0f, 5.0f, 36.0f, 2.5f);
                                      }));
    out.designAsset ("tuning_fork.png",
                     icon (
                         [&] (juce::Graphics& g)
                         {
                             materials::tuningFork (g, { 0.0f, 0.0f, 100.0f, 100.0f }, 7.0f);
                             // Sound rings either side of the tines.
                             for (const float r : { 26.0f, 36.0f })
                             {
                                 juce::Path ring;
                                 // Angles are in radians, clockwise from straight up, so 1.2 to
                                 // 2.3 covers about 69 to 132 degrees on the right, and the
                                 // negative range is its mirror on the left. The centre at y = 32
                                 // puts the arcs beside the upper part of the image.
                                 ring.addCentredArc (50.0f, 32.0f, r, r, 0.0f, -2.3f, -1.2f, true);
                                 juce::Path other;
                                 other.addCentredArc (50.0f, 32.0f, r, r, 0.0f, 1.2f, 2.3f, true);
                                 // The inner ring, radius 26, gets 80% and the outer, radius 36,
                                 // 50%, so the sound seems to fade with distance. The fork is
                                 // painted before this loop, so the weaker colours don't reach it.
                                 g.setColour (juce::Colours::white.withAlpha (r < 30.0f ? 0.8f : 0.5f));
                                 g.strokePath (ring, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved,
                                                                           juce::PathStrokeType::rounded));
                                 g.strokePath (other, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved,
                                                                            juce::PathStrokeType::rounded));
                             }
                         }));
    // The same drawing, size and full strength as legacy/logo_clicked.png, so a change to
    // makerLogo shows in both places.
    out.designAsset ("dunmor_logo.png", makerLogo (220, 169, 1.0f));
}
} // namespace

// Draws the logo as white ink on a new image, with alpha setting its overall strength. The
// coordinates assume a width of 220; the height does not affect the scale and only sets how much
// of the drawing fits.
juce::Image makerLogo (int w, int h, float alpha)
{
    auto image = newImage (w, h);
    juce::Graphics g (image);
    // The scale comes from the width alone. The lowest text box ends at 164, so a 220 wide logo
    // needs at least 164 rows and one 110 wide needs 82.
    const float s = (float) w / 220.0f;
    g.addTransform (juce::AffineTransform::scale (s));
    const auto ink = juce::Colours::white.withAlpha (alpha);
    // The mark: a ring broken by three rising bars, a speaker seen from the front turned into a D.
    juce::Path ring;
    // The arc leaves out 0.55 radians, about 31.5 degrees, on either side of the top, so the ring
    // is open there. The round stroke ends narrow that gap a little.
    ring.addCentredArc (110.0f, 58.0f, 44.0f, 44.0f, 0.0f, 0.55f, 2.0f * pi - 0.55f, true);
    g.setColour (ink);
    g.strokePath (ring, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    const float bars[] { 18.0f, 34.0f, 50.0f };
    // Each bar is centred on y = 58, the ring's centre, so a taller one grows both ways: 18 spans
    // 49 to 67 and 50 spans 33 to 83. They start at x = 96, 109 and 122 and stay clear of the
    // ring's stroke.
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (96.0f + (float) i * 13.0f, 58.0f - bars[i] * 0.5f, 7.5f, bars[i], 3.5f);
    text (g, "DUNMOR", sans (34.0f, true, 0.16f), { 0.0f, 112.0f, 220.0f, 34.0f }, juce::Justification::centred, ink);
    // The second line is weaker than the first by a fixed ratio, so it follows the caller's alpha:
    // 0.55 gives 0.44. Its box starts at 146, where the one above ends.
    text (g, "S O U N D", sans (15.0f, true, 0.2f), { 0.0f, 146.0f, 220.0f, 18.0f }, juce::Justification::centred,
          ink.withMultipliedAlpha (0.8f));
    return image;
}

// The two groups share no state and write different file names, so their order does not matter.
void makeDesignAssets (Output& out)
{
    svgAssets (out);
    pngAssets (out);
}
} // namespace art
