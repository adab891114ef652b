#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace grisal::dsp
{
// A sample that is not a number, or infinite, stays in the memory of every filter, delay line,
// model and convolver it reaches and spoils its output for good. The chain cleans what enters it;
// a stage with memory uses recoverIfNotFinite after processing, so that if bad values arise
// inside it anyway it starts again from silence instead of holding them.
namespace sampleGuard
{
// The chain's entry limit: +60 dBFS, far above any real signal, and low enough that no gain of
// the chain takes a limited sample out of range.
inline constexpr float entryLimit = 1000.0f;

// Samples that are not finite become 0; the others are limited to +-limit.
inline void makeFiniteAndBounded (float* samples, int n, float limit) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float x = samples[i];
        samples[i] = std::isfinite (x) ? juce::jlimit (-limit, limit, x) : 0.0f;
    }
}

// Whether every sample is finite: one pass of integer operations without a branch per sample.
inline bool allFinite (const float* samples, int n) noexcept
{
    // An exponent field of all ones (infinity or not a number) carries into the sign bit.
    std::uint32_t carried = 0;
    for (int i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof bits);
        carried |= (bits & 0x7f800000u) + 0x00800000u;
    }
    return (carried & 0x80000000u) == 0;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer, int numChannels, int n) noexcept
{
    for (int ch = 0; ch < juce::jmin (numChannels, buffer.getNumChannels()); ++ch)
        if (! allFinite (buffer.getReadPointer (ch), n))
            return false;
    return true;
}

// After a stage with memory has processed the first numChannels channels: when any sample is not
// finite, clears the stage's state with reset (which must not allocate) and silences those
// channels. Returns whether it had to.
template <typename Reset>
bool recoverIfNotFinite (juce::AudioBuffer<float>& buffer, int numChannels, int n, Reset&& reset) noexcept
{
    if (allFinite (buffer, numChannels, n))
        return false;
    reset();
    for (int ch = 0; ch < juce::jmin (numChannels, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, n);
    return true;
}

template <typename Reset> bool recoverIfNotFinite (float* samples, int n, Reset&& reset) noexcept
{
    if (allFinite (samples, n))
        return false;
    reset();
    std::fill (samples, samples + n, 0.0f);
    return true;
}
} // namespace sampleGuard
} // namespace grisal::dsp
