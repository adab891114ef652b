#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces compiled into the module, each made once per process on first use. Fonts are
// built from these and never restyled afterwards: a restyled font in this framework version
// looks its face up again by name and loses the embedded one.
namespace DesignTypefaces
{
juce::Typeface::Ptr sans (bool bold);
juce::Typeface::Ptr sevenSegment();

// A design-sans font of the given height.
juce::Font font (float height, bool bold);
} // namespace DesignTypefaces
