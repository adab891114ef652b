#pragma once

#include <juce_graphics/juce_graphics.h>

namespace designGeometry
{
// A rectangle moved by half a unit and shrunk by one, never below zero: a one-unit outline
// stroked along it stays inside the original bounds.
inline juce::Rectangle<float> halfInset (juce::Rectangle<float> r) noexcept
{
    return { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
             juce::jmax (0.0f, r.getHeight() - 1.0f) };
}
} // namespace designGeometry
