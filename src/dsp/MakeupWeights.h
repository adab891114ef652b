#pragma once

#include <array>

namespace grisal::dsp
{
// Spectral weights of the level make-up gains, on 96 probe frequencies from 30 Hz to 16 kHz in
// equal ratios: f(i) = 30 * 533.3333333333334^(i / 95) Hz.
constexpr int kMakeupProbeCount = 96;

// With the cabinet playing.
extern const std::array<float, kMakeupProbeCount> kMakeupWeight;
// Without a cabinet.
extern const std::array<float, kMakeupProbeCount> kMakeupWeightNoCab;

double makeupProbeFrequency (int index) noexcept;
} // namespace grisal::dsp
