#pragma once

// Procedural materials, each a full texture of the requested size lit by the kit's one light.
// Callers cut them to shape with art::cut and add edges and shadows themselves.

#include "ArtKit.h"

namespace art::materials
{
// Pebbled vinyl covering of amp cabinets. `grain` is the pebble size in pixels.
juce::Image tolex (int w, int h, juce::Colour colour, float grain, std::uint32_t seed);

// Metal brushed along x, with a broad sheen band; `roughness` 0..1 sets the streak contrast.
juce::Image brushedMetal (int w, int h, juce::Colour colour, float roughness, std::uint32_t seed);

// Woven speaker cloth: two thread colours in a basket weave of `pitch` pixels.
juce::Image grilleCloth (int w, int h, juce::Colour threadA, juce::Colour threadB, float pitch, std::uint32_t seed);

// Vertical wooden slats with dark felt in the gaps (an acoustic wall).
juce::Image woodSlats (int w, int h, juce::Colour wood, int slatWidth, int gap, std::uint32_t seed);

// Stage floor boards running toward a vanishing point above the image.
juce::Image floorBoards (int w, int h, juce::Colour wood, float vanishingX, float vanishingY, std::uint32_t seed);

// Powder-coated or anodised metal: fine speckle, soft sheen.
juce::Image paintedMetal (int w, int h, juce::Colour colour, std::uint32_t seed);

// A cross-head screw of diameter d at (x, y).
void screw (juce::Graphics& g, float x, float y, float d, float angle);

// A domed glass jewel lamp with a chrome bezel.
void jewelLamp (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour glass, bool lit);

// Piping along a path: a round cord of `width`, its shadow, body and lit upper side.
void piping (juce::Graphics& g, const juce::Path& line, juce::Colour colour, float width);

// A chrome hexagon nut of the given radius (centre to corner) with its shadow.
void hexNut (juce::Graphics& g, juce::Point<float> centre, float radius);

// Lettering in polished chrome with its drop shadow, from the glyph outline `word`.
void chromeLettering (juce::Graphics& g, const juce::Path& word, float lift);
// A word in chrome lettering of the font, centred on a point.
void chromeWord (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Point<float> centre,
                 float lift);

// A tuning fork drawn in the current colour, fitted to `box`.
void tuningFork (juce::Graphics& g, juce::Rectangle<float> box, float stroke);

// A rounded rectangle of metal plate: shadow, body from `texture`, bevelled edge.
void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, const juce::Image& texture, float lift);
} // namespace art::materials
