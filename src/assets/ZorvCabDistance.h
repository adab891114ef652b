#pragma once

#include <array>

// How moving a microphone away from the speaker reshapes its response: one curve (dB on the
// designer's 240-band grid) per grid distance; the designer interpolates between grid rows.
namespace ZorvCabDistance
{
constexpr int numBands = 240;

extern const std::array<float, 7> distances;
extern const std::array<std::array<float, numBands>, 7> curves;
} // namespace ZorvCabDistance
