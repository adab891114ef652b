#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// The round on/off toggle of the design style drawn into `r`: the lit design symbol when on,
// the dark one with "OFF" printed on it when off.
void drawRoundToggle (juce::Graphics& g, bool on, juce::Rectangle<float> r, float alpha);

// The toggle drawn once per process and size into a square image, for image buttons. A button
// far smaller than the image blurs its legend away when the image is shrunk, so buttons ask for
// about twice their own size.
juce::Image roundToggleImage (bool on, int size = 176);
} // namespace ZorvFigma
