#pragma once

// The bodies of pedals and rack units: a rounded box whose edges turn away from the viewer,
// finished in paint, metal or powder coat and lit by the kit's one light.

#include "ArtKit.h"

namespace art::devices
{
enum class Paint
{
    gloss,      // smooth enamel with a faint orange peel
    metallic,   // flake in the lacquer that sparkles
    hammertone, // hammered dimples under a metallic coat
    brushed,    // bare or anodised metal brushed along x
    wrinkle,    // fine crinkle coat, nearly matte
    pebble      // soft bumpy coat, as a powder coat laid on thick
};

struct Surface
{
    juce::Colour colour;
    Paint paint = Paint::gloss;
    std::uint32_t seed = 1;
};

// A box of `area` with corner radius `corner` whose rim rounds over `fillet` units, on an image of
// w by h (transparent outside the box).
juce::Image litBody (int w, int h, juce::Rectangle<float> area, float corner, float fillet, const Surface& surface);

// The outline of such a box.
juce::Path bodyOutline (juce::Rectangle<float> area, float corner);
} // namespace art::devices
