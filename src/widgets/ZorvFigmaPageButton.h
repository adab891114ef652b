#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// Kinds of the page buttons: the five page switches, then TUNER and MIDI. Any other kind of 0 or
// more draws as POST.
enum PageButtonKind
{
    pedalPage = 0,
    ampPage = 1,
    cabPage = 2,
    fxPage = 3,
    postPage = 4,
    tunerButton = 5,
    midiButton = 6
};

// A design-style page button in `r`: its icon, its text and, when toggled, a framed backplate.
void paintPageButton (juce::Graphics& g, juce::Rectangle<float> r, int kind, const juce::String& text, bool toggled,
                      bool selected, bool bypassed, bool highlighted, bool down);
} // namespace ZorvFigma
