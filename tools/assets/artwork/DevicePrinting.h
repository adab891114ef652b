#pragma once

// Screen printing on the units: legends, words as outlines, and the scales round knobs, all in
// the unit's canvas.

#include "DeviceLayout.h"

namespace art::devices
{
// Text centred on `c`, with the faint light edge of ink on dark paint when `lift` is above 0.
void centredText (juce::Graphics& g, const juce::String& s, const juce::Font& f, juce::Point<float> c, juce::Colour ink,
                  float lift);

// A word as an outline, centred on `c`, stretched by sx and slanted by `shear`.
juce::Path word (const juce::String& s, const juce::Font& f, juce::Point<float> c, float sx = 1.0f, float shear = 0.0f);

// Ink on paint: the fill, and where the paint is dark a faint lit edge below it.
void ink (juce::Graphics& g, const juce::Path& p, juce::Colour colour, float lift);

// Eleven ticks over the knobs' sweep round a knob of `radius`, and its legend.
void printKnobScale (juce::Graphics& g, const Control& c, float radius, juce::Colour colour, float lift);
} // namespace art::devices
