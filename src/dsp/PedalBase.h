#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace grisal::dsp
{
// The frame every pedal derives from. The processor sets `playing` every span; a pedal's
// setParams writes the mix and level targets the frame glides towards.
class PedalBase
{
public:
    virtual ~PedalBase() = default;

    // Clears the running state so the next span starts from silence; setParams recomputes after it.
    virtual void reset() noexcept { ++resetCount; }

    void prepareBase (double newSampleRate, int newBlockSize, int order) noexcept;

    // One span, in place, on at most the first two channels. The circuit is not modelled yet,
    // so the span passes unchanged.
    void process (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }

    std::int64_t resetCount = 0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int factor = 4;
    float mixTarget = 1.0f;
    float levelTarget = 1.0f;
    bool playing = false;
};
} // namespace grisal::dsp
