// The page-button and cabinet icons of the older image style ("extras/clean/"): white line icons,
// bright when on and dimmed when off.
#include "Artwork.h"
#include "Materials.h"

namespace art
{
namespace
{
using Draw = std::function<void (juce::Graphics&)>;

// The colour is set before draw runs, so a recipe only describes shapes: the same strokes come out
// at 95% white when on and 55% when off. A recipe that set its own colour would lose that
// difference.
juce::Image iconImage (const Draw& draw, bool on)
{
    auto image = newImage (90, 82);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white.withAlpha (on ? 0.95f : 0.55f));
    draw (g);
    return image;
}
} // namespace

void makeCleanIcons (Output& out)
{
    const juce::PathStrokeType line (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const Draw icons[] {
        // Pedal.
        [&] (juce::Graphics& g)
        {
            g.drawRoundedRectangle (29.0f, 8.0f, 32.0f, 66.0f, 5.0f, 4.0f);
            g.fillEllipse (34.0f, 16.0f, 8.0f, 8.0f);
            g.fillEllipse (48.0f, 16.0f, 8.0f, 8.0f);
            g.drawEllipse (38.0f, 50.0f, 14.0f, 14.0f, 3.0f);
        },
        // Amp.
        [&] (juce::Graphics& g)
        {
            g.drawRoundedRectangle (10.0f, 18.0f, 70.0f, 52.0f, 6.0f, 4.0f);
            g.fillRoundedRectangle (18.0f, 26.0f, 54.0f, 20.0f, 2.0f);
            // The dots start at x = 19, 30, 41, 52 and 63, so the last ends at 70, inside the body
            // that spans 10 to 80.
            for (int i = 0; i < 5; ++i)
                g.fillEllipse (19.0f + (float) i * 11.0f, 54.0f, 7.0f, 7.0f);
        },
        // Effects.
        [&] (juce::Graphics& g)
        {
            g.drawRoundedRectangle (22.0f, 8.0f, 46.0f, 66.0f, 6.0f, 4.0f);
            juce::Path wave;
            wave.startNewSubPath (30.0f, 41.0f);
            wave.cubicTo (38.0f, 22.0f, 44.0f, 60.0f, 52.0f, 41.0f);
            wave.cubicTo (55.0f, 33.0f, 58.0f, 38.0f, 60.0f, 41.0f);
            g.strokePath (wave, line);
        },
        // Tuner.
        [&] (juce::Graphics& g) {
            materials::tuningFork (g, { 0.0f, 0.0f, 90.0f, 82.0f }, 4.0f);
        },
    };
    // A recipe's place in the array becomes its file number, so the amp, second in the list, gives
    // icon1_on.png and icon1_off.png. Reordering the recipes renames the icons, and the 4 has to
    // match the array's length.
    for (int n = 0; n < 4; ++n)
        for (const bool on : { true, false })
            out.archivePng ("extras/clean/icon" + juce::String (n) + (on ? "_on" : "_off") + ".png",
                            iconImage (icons[n], on));

    const Draw cab = [&] (juce::Graphics& g)
    {
        g.drawRoundedRectangle (14.0f, 6.0f, 62.0f, 70.0f, 6.0f, 4.0f);
        // y is the centre of a speaker 26 across, so the circles span 11 to 37 and 43 to 69 within
        // a case from 6 to 76.
        for (const float y : { 24.0f, 56.0f })
            g.drawEllipse (32.0f, y - 13.0f, 26.0f, 26.0f, 3.5f);
    };
    out.archivePng ("extras/clean/cab_on.png", iconImage (cab, true));
    out.archivePng ("extras/clean/cab_off.png", iconImage (cab, false));
}
} // namespace art
