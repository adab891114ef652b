#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// The round on/off toggle of the design style drawn into `r`: the lit design symbol when on,
// the dark one with "OFF" printed on it when off.
void drawRoundToggle (juce::Graphics& g, bool on, juce::Rectangle<float> r, float alpha);

// The toggle drawn once per process into a 176 x 176 image, for image buttons.
juce::Image roundToggleImage (bool on);
} // namespace ZorvFigma
