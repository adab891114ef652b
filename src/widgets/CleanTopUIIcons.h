#pragma once

#include <juce_graphics/juce_graphics.h>

// Icons of the older image style.
namespace CleanTopUI
{
// "extras/clean/icon<n>_on.png" or "_off.png" with n limited to 0..3, through the image cache.
juce::Image icon (int n, bool on);
// "extras/clean/cab_on.png" or "cab_off.png".
juce::Image cabIcon (bool on);
// A drawn MIDI socket, 90 x 82.
juce::Image midiIcon (bool on);

// The archive names the two loaders read.
juce::String iconName (int n, bool on);
juce::String cabIconName (bool on);
} // namespace CleanTopUI
