#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// A frosted-glass panel: the blurred picture behind it (stretched to `imageArea`) under a dark
// tint, a rounded border and, when asked, a drop shadow.
void drawGlass (juce::Graphics& g, juce::Rectangle<float> r, float scale, const juce::Image& blurred,
                juce::Rectangle<float> imageArea, bool shadow);

// A strongly blurred copy for drawGlass, a quarter of the size: up to four halvings while both
// sides are above 7, then two doublings. Empty for an empty image.
juce::Image blurSource (const juce::Image& image);
} // namespace ZorvFigma
