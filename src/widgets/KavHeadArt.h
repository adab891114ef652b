#pragma once

#include <juce_graphics/juce_graphics.h>

// The amp head of the AMP page, one picture per amp bank. The first bank's trim takes the colours
// of its second picture through a mask of its blue-green pixels.
class KavHeadArt
{
public:
    // Both pictures are made on the first call and kept until the module unloads.
    static void paint (juce::Graphics& g, bool secondBank);
    // One bank's finished picture (2000 x 1348), empty without its artwork.
    static juce::Image prepare (bool secondBank);
    // The head's outline on its canvas.
    static juce::Path silhouette();

    // How strongly a pixel of the frame band counts as trim: 0 below 3 levels of blue-green over
    // red, 1 from 15 levels.
    static float trimWeight (juce::Colour c) noexcept;
};
