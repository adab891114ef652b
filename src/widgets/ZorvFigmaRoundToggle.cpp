/*
 * Paints the two states of a toggle and keeps square renderings of it in a cache, so
 * drawRoundToggle runs for an image once per state and clamped size.
 */
#include "widgets/ZorvFigmaRoundToggle.h"

#include "widgets/ZorvFigmaDrawables.h"
#include "widgets/ZorvFigmaFont.h"

#include <map>
#include <utility>

namespace ZorvFigma
{
void drawRoundToggle (juce::Graphics& g, bool on, juce::Rectangle<float> r, float alpha)
{
    if (on)
    {
        svg ("toggle_on.svg", false).draw (g, r, alpha);
        return;
    }
    juce::Path inscribed;
    inscribed.addEllipse (r);
    drawSvgInside (g, "toggle_off.svg", inscribed, r, alpha);
    // The offsets below scale by s: a width of 87.1192 gives s = 2 and doubles them.
    const float s = r.getWidth() / 43.5596f;
    g.setColour (juce::Colours::white.withAlpha (0.6f * alpha));
    g.setFont (font (10.88f, false, 0.544f, s));
    g.drawText ("OFF",
                juce::Rectangle<float> (r.getX() + r.getWidth() * 0.5f + 0.3f * s - 1500.0f,
                                        r.getY() + 15.38f * s + 0.17952f * s, 3000.0f, 12.15296f * s),
                juce::Justification::centred, false);
}

juce::Image roundToggleImage (bool on, int size)
{
    static std::map<std::pair<bool, int>, juce::Image> images;
    size = juce::jlimit (16, 176, size);
    // The size is clamped before the lookup, so 176 and 500 share one entry; a new key starts as a
    // null image and is painted below.
    auto& image = images[{ on, size }];
    if (! image.isValid())
    {
        image = juce::Image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        drawRoundToggle (g, on, { 0.0f, 0.0f, (float) size, (float) size }, 1.0f);
    }
    return image;
}
} // namespace ZorvFigma
