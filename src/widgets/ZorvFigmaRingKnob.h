#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZorvFigma
{
// The design knob: the ring drawable of size `ring` (65, 149, else 99) and a pointer that sweeps
// 240 degrees, with the read-out of `format` in the middle (0: none).
void drawRingKnob (juce::Graphics& g, juce::Rectangle<float> r, float sliderPos, int ring, int format, double value,
                   float alpha);

// The read-out text: 1 one decimal and " dB", 2 a whole number, 3 "-inf" at -60 and below or
// one decimal, any other non-zero format the position in percent; empty for 0.
juce::String ringKnobText (int format, double value, float sliderPos);
} // namespace ZorvFigma
