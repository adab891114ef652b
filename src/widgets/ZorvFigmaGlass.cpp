#include "widgets/ZorvFigmaGlass.h"

#include "widgets/DesignGeometry.h"
#include "widgets/DesignRounding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvFigma
{
void drawGlass (juce::Graphics& g, juce::Rectangle<float> r, float scale, const juce::Image& blurred,
                juce::Rectangle<float> imageArea, bool shadow)
{
    juce::Path panel;
    panel.addRoundedRectangle (r, 15.0f * scale);
    if (shadow)
    {
        int radius = designRound::nearest (36.0 * scale);
        if (radius < 2)
            radius = 1;
        juce::DropShadow (juce::Colours::black.withAlpha (0.4f), radius, { 0, designRound::nearest (14.0 * scale) })
            .drawForPath (g, panel);
    }
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (panel);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        if (blurred.isValid())
            g.drawImage (blurred, imageArea, juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0x9e2b2b2b));
        g.fillRect (r);
    }
    g.setColour (juce::Colour (0xff4c4c4c));
    g.drawRoundedRectangle (designGeometry::halfInset (r), 15.0f * scale, juce::jmax (scale, 1.0f));
}

juce::Image blurSource (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    auto result = image.createCopy();
    for (int i = 0; i < 4 && result.getWidth() > 7 && result.getHeight() > 7; ++i)
        result =
            result.rescaled (result.getWidth() / 2, result.getHeight() / 2, juce::Graphics::mediumResamplingQuality);
    for (int i = 0; i < 2; ++i)
        result = result.rescaled (result.getWidth() * 2, result.getHeight() * 2, juce::Graphics::highResamplingQuality);
    return result;
}
} // namespace ZorvFigma
