#pragma once

// The editor's layout description: the named rectangles the editor places its amp-page and
// cabinet controls at. The head artwork prints its legends around the same rectangles, so the
// art and the controls share one source of coordinates.

#include <juce_core/juce_core.h>

#include <vector>

namespace art::layout
{
struct Element
{
    const char* name;
    const char* group;
    const char* type;
    const char* style;
    int x, y, width, height;

    float centreX() const noexcept { return (float) x + (float) width * 0.5f; }
    float centreY() const noexcept { return (float) y + (float) height * 0.5f; }
};

// Amp controls are in the head's canvas; the cabinet row is in design units before the editor
// moves it into place (100 units right, centred on y 1227).
const std::vector<Element>& elements();
const Element& find (const char* name);

// Knob legends of the head, in the order of the panel.
struct Legend
{
    const char* element;
    const char* text;
};
const std::vector<Legend>& headLegends();

// The input jack on the head's panel, where the guitar cable of the AMP page plugs in.
constexpr float inputJackX = 240.0f;
constexpr float inputJackY = 850.0f;

// The cabinet row as the editor spaces it: five buttons from CAB A's rectangle.
constexpr int cabinetRowShift = 100;
constexpr int cabinetRowCentreY = 1227;

// "KAVAMP_GUI.json".
juce::String json();
} // namespace art::layout
