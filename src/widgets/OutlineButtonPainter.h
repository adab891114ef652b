#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvFigma
{
// The outline text button of the design style at brightness b: a faint fill, an outline and the
// text, sized from the button's height (32 design units).
void paintOutlineButton (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& text, float brightness);
} // namespace ZorvFigma
