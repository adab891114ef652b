/*
 * Maps between the fixed design space and the window: forWindow picks the scale and the centring
 * offsets, toScaled and designArea go to pixels, and toDesign comes back. Results are rounded, so
 * a round trip can be a unit out.
 */
#include "editor/DesignTransform.h"

#include "editor/ChromeLayout.h"
#include "widgets/DesignRounding.h"

DesignTransform DesignTransform::forWindow (int width, int height) noexcept
{
    DesignTransform t;
    t.scale = juce::jmin ((float) width / (float) chromeLayout::designWidth,
                          (float) height / (float) chromeLayout::designHeight);
    // A 1100 x 800 window gives scale 0.5 and a drawn height of 675, so offsetY is 125 / 2 = 62.
    t.offsetX = (width - designRound::nearest ((double) chromeLayout::designWidth * t.scale)) / 2;
    t.offsetY = (height - designRound::nearest ((double) chromeLayout::designHeight * t.scale)) / 2;
    return t;
}

juce::Rectangle<int> DesignTransform::toScaled (juce::Rectangle<int> d) const noexcept
{
    const double s = scale;
    return { designRound::nearest (d.getX() * s) + offsetX, designRound::nearest (d.getY() * s) + offsetY,
             designRound::nearest (d.getWidth() * s), designRound::nearest (d.getHeight() * s) };
}

juce::Point<int> DesignTransform::toDesign (juce::Point<int> p) const noexcept
{
    // Avoids dividing by zero for an empty window.
    if (scale <= 0.0f)
        return {};
    return { designRound::nearest ((p.x - offsetX) / (double) scale),
             designRound::nearest ((p.y - offsetY) / (double) scale) };
}

juce::Rectangle<int> DesignTransform::designArea() const noexcept
{
    return { offsetX, offsetY, designRound::nearest ((double) chromeLayout::designWidth * scale),
             designRound::nearest ((double) chromeLayout::designHeight * scale) };
}
