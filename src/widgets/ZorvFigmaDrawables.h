#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvFigma
{
// One parsed design SVG with its intrinsic size (at least 1 x 1).
struct DesignDrawable
{
    std::unique_ptr<juce::Drawable> drawable;
    float width = 1.0f;
    float height = 1.0f;

    // Scaled to the box on each axis, then moved to its corner; nothing without a drawable.
    void draw (juce::Graphics& g, juce::Rectangle<float> box, float opacity) const;
};

// The design SVG `name` from the in-file design assets, parsed once and kept for the process.
// The lit variant raises the parts drawn at opacity 0.4 to full. A name that does not parse
// gives an entry without drawable, tried again on the next call. Message thread.
const DesignDrawable& svg (const char* name, bool lit);

// The unlit drawable drawn into `r`, clipped to `clip`.
void drawSvgInside (juce::Graphics& g, const char* name, const juce::Path& clip, juce::Rectangle<float> r, float alpha);

// A PNG design asset decoded through the framework's image cache; empty when missing.
juce::Image designImage (const char* name);
} // namespace ZorvFigma
