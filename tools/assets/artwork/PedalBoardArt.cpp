// The pedal board the PEDAL and FX pages stand their units on ("Pedalboard/board.json", its base
// and its drop shadow): an aluminium frame round a deck of black hook-and-loop cloth. It is drawn
// in board design units around the four 418-unit slot tiles from x 266 and the slots' height
// (389 to 1169); the page draws the board 32 units lower than the pedals, so the deck reaches
// further below them than above.
#include "Artwork.h"
#include "DeviceControlArt.h"
#include "DeviceSurface.h"
#include "Materials.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace art
{
namespace
{
using namespace devices;

const juce::Rectangle<int> board { 236, 300, 1732, 900 };
const juce::Rectangle<int> dropShadow { -50, -30, 1832, 1000 }; // relative to the board's origin
constexpr float corner = 30.0f;
constexpr float rail = 34.0f; // width of the frame round the deck

// Hook-and-loop cloth: a dense pile of short fibres, each catching a little light.
juce::Image loopCloth (int w, int h, std::uint32_t seed)
{
    auto image = newImage (w, h, false);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    const juce::Colour base (0xff1b1b1e);
    parallelRows (h,
                  [&] (int y0, int y1)
                  {
                      for (int y = y0; y < y1; ++y)
                          for (int x = 0; x < w; ++x)
                          {
                              const float fx = (float) x, fy = (float) y;
                              const float fibre = hash01 (x, y, seed);
                              const float tuft = valueNoise (fx / 2.5f, fy / 2.5f, seed + 1U);
                              const float wear = fbm (fx / 140.0f, fy / 140.0f, 3, seed + 2U);
                              const float k =
                                  0.7f + 0.35f * fibre * tuft + 0.3f * (wear - 0.5f) + (fibre > 0.985f ? 0.5f : 0.0f);
                              data.setPixelColour (x, y, base.withMultipliedBrightness (k));
                          }
                  });
    return image;
}

juce::Image drawBoard()
{
    const int w = board.getWidth(), h = board.getHeight();
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) w, (float) h);
    auto image = litBody (w, h, area, corner, 10.0f, { juce::Colour (0xff8e9197), Paint::brushed, 1401U });
    juce::Graphics g (image);
    g.reduceClipRegion (bodyOutline (area, corner));

    // The deck sits a little below the frame: its edge is shaded on the light's side.
    const auto deck = area.reduced (rail);
    juce::Path deckShape;
    deckShape.addRoundedRectangle (deck, 10.0f);
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (deckShape);
        place (g, loopCloth ((int) deck.getWidth() + 1, (int) deck.getHeight() + 1, 1402U), (int) deck.getX(),
               (int) deck.getY());
        // The room's lamp: a pool of light toward the centre, the ends falling off.
        juce::ColourGradient pool (juce::Colours::white.withAlpha (0.06f), deck.getCentreX(), deck.getCentreY() - 80.0f,
                                   juce::Colours::black.withAlpha (0.3f), deck.getX() - 100.0f, deck.getY(), true);
        g.setGradientFill (pool);
        g.fillRect (deck);
    }
    innerShadow (g, deckShape, 16.0f, 0.95f);
    bevel (g, deckShape, 1.5f, 0.0f, 0.6f);
    juce::Path lip;
    lip.addRoundedRectangle (deck.expanded (1.5f), 11.5f);
    juce::ColourGradient catchLight (juce::Colours::transparentWhite, deck.getX(), deck.getY(),
                                     juce::Colours::white.withAlpha (0.35f), deck.getRight(), deck.getBottom(), false);
    g.setGradientFill (catchLight);
    g.strokePath (lip, juce::PathStrokeType (1.2f));

    // A groove runs round the frame's face, and screws hold the deck at the corners and midpoints.
    juce::Path groove;
    groove.addRoundedRectangle (area.reduced (rail * 0.5f), corner - rail * 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (groove, juce::PathStrokeType (1.6f));
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.strokePath (groove, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.6f, 1.2f));
    for (const float x : { rail * 0.5f, (float) w * 0.5f, (float) w - rail * 0.5f })
        for (const float y : { rail * 0.5f, (float) h - rail * 0.5f })
            materials::screw (g, x, y, 15.0f, x * 0.011f + y * 0.017f);
    for (const float x : { rail * 0.5f, (float) w - rail * 0.5f })
        materials::screw (g, x, (float) h * 0.5f, 15.0f, x * 0.013f);

    // A maker's plate on the front rail.
    const juce::Rectangle<float> plate ((float) w * 0.5f - 100.0f, (float) h - rail + 6.0f, 200.0f, rail - 12.0f);
    juce::Path plateShape;
    plateShape.addRoundedRectangle (plate, 4.0f);
    softShadow (g, plateShape, 2.0f, shadowOffset (1.5f), 0.6f);
    g.setColour (juce::Colour (0xff151517));
    g.fillPath (plateShape);
    bevel (g, plateShape, 1.0f, 0.5f, 0.5f);
    printed (g, "KAV  PEDALBOARD", sans (13.0f, true, 0.3f), plate, juce::Justification::centred,
             juce::Colour (0xffd6d8dc), 0.0f);
    return image;
}

juce::String description()
{
    using Json = nlohmann::ordered_json;
    const auto box = [] (const juce::Rectangle<int>& r) {
        return Json::array ({ r.getX(), r.getY(), r.getWidth(), r.getHeight() });
    };
    Json doc = Json::object();
    doc["page_bounds"] = box (board);
    doc["base"] = "Pedalboard/base.png";
    doc["dropShadow"] = Json { { "bounds", box (dropShadow) }, { "asset", "Pedalboard/drop_shadow.png" } };
    return juce::String (doc.dump (2)) + "\n";
}
} // namespace

void makePedalBoard (Output& out)
{
    out.archivePng ("revision/Pedalboard/base.png", drawBoard());
    const auto outline = bodyOutline ({ 0.0f, 0.0f, (float) board.getWidth(), (float) board.getHeight() }, corner);
    const Box shadowArea { (float) dropShadow.getX(), (float) dropShadow.getY(), (float) dropShadow.getWidth(),
                           (float) dropShadow.getHeight() };
    out.archivePng ("revision/Pedalboard/drop_shadow.png", castShadow (outline, shadowArea, 30.0f, 14.0f));
    out.archiveText ("revision/Pedalboard/board.json", description());
}
} // namespace art
