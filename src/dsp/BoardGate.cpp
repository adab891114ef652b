/*
 * Fills the first n gains with unity, holding n between zero and the vector's size, so nothing is
 * written past its end.
 */
#include "dsp/BoardGate.h"

#include <algorithm>

namespace grisal::dsp
{
void BoardGate::computeGains (const juce::AudioBuffer<float>& span, int n) noexcept
{
    juce::ignoreUnused (span);
    const auto count = std::clamp (n, 0, static_cast<int> (gains.size()));
    std::fill (gains.begin(), gains.begin() + count, 1.0f);
}
} // namespace grisal::dsp
