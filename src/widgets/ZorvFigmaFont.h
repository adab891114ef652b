#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// The design font: `size` is a design point size (1.117 turns it into a font height), `tracking`
// the letter spacing in design units, `scale` window pixels per design unit.
juce::Font font (float size, bool bold, float tracking, float scale);
} // namespace ZorvFigma
