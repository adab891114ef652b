/*
 * Turns a gain position into a row and a blend amount, and paints that row stretched over the
 * component with the next row faded in on top.
 */
#include "editor/FilmStripImageComponent.h"

#include <cmath>

FilmStripImageComponent::Position FilmStripImageComponent::positionFor (float v, int n) noexcept
{
    // Position 5.3 on nine rows gives 0.5375, then 4.3, hence row 4 and blend 0.3. Position 9
    // gives the last row, which has no successor and so no blend.
    const float p = v < 1.0f ? 0.0f : (juce::jmin (v, 9.0f) - 1.0f) * 0.125f;
    const float f = (float) (n - 1) * juce::jlimit (0.0f, 1.0f, p);
    Position position;
    position.frame = juce::jlimit (0, n - 1, (int) std::floor (f));
    position.blend = position.frame + 1 < n ? juce::jlimit (0.0f, 1.0f, f - (float) position.frame) : 0.0f;
    return position;
}

void FilmStripImageComponent::paint (juce::Graphics& g)
{
    if (! image.isValid() || frameCount < 1)
    {
        g.fillAll (juce::Colours::transparentBlack);
        return;
    }
    const int fh = image.getHeight() / frameCount;
    const auto drawRow = [&] (int row)
    { g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, row * fh, image.getWidth(), fh); };
    drawRow (frameIndex);
    if (blend > 0.0f && frameIndex + 1 < frameCount)
    {
        g.setOpacity (blend);
        drawRow (frameIndex + 1);
        g.setOpacity (1.0f);
    }
}
