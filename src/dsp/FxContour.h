/*
 * Keeps the band gains, filter frequencies and sample rate of the contour effect, while process
 * leaves the buffer unchanged.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace grisal::dsp
{
class FxContour
{
public:
    static constexpr int numBands = 10;

    void prepare (double newSampleRate, int maxBlock) noexcept
    {
        juce::ignoreUnused (maxBlock);
        sampleRate = newSampleRate;
    }

    void reset() noexcept {}

    // A band outside 0..9 is ignored and the gain is held within 12 dB either way: 15 dB for band
    // 3 is stored as 12.
    void setBandGain (int band, float gainDb) noexcept
    {
        if (band >= 0 && band < numBands)
            bandGainDb[static_cast<size_t> (band)] = juce::jlimit (-12.0f, 12.0f, gainDb);
    }

    void updateMakeup() noexcept {}
    void process (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }

    bool enabled = false;
    float highPassHz = 20.0f;
    float lowPassHz = 20000.0f;
    bool cabinet = true;
    std::array<float, numBands> bandGainDb {};
    double sampleRate = 48000.0;
};
} // namespace grisal::dsp
