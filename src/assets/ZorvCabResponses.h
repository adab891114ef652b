#pragma once

#include <array>

// Shape curves (dB on the designer's 240-band grid) and level offsets (dB) of the cabinet
// designer. Row and level 6 move the microphone towards position 1, 7 towards position 0;
// 44 + t turn microphone type t off axis. The other rows are kept flat.
namespace ZorvCabResponses
{
constexpr int numBands = 240;

extern const std::array<float, 52> levels;
extern const std::array<std::array<float, numBands>, 50> curves;
} // namespace ZorvCabResponses
