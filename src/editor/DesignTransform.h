#pragma once

#include <juce_graphics/juce_graphics.h>

// The uniform scale from the 2200 x 1350 design space into the window, with the design area
// centred in whole pixels.
struct DesignTransform
{
    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;

    static DesignTransform forWindow (int width, int height) noexcept;

    // Each of the four values is rounded on its own.
    juce::Rectangle<int> toScaled (juce::Rectangle<int> design) const noexcept;
    juce::Point<int> toDesign (juce::Point<int> pixel) const noexcept;
    // The design area in window pixels.
    juce::Rectangle<int> designArea() const noexcept;
};
