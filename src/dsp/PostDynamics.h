#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace grisal::dsp
{
// Low-band dechugger and high-band deharsher after the effects.
class PostDynamics
{
public:
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        sampleRateReadout.store (newSampleRate, std::memory_order_relaxed);
    }

    void processLow (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }
    void processSpectrum (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }
    void resetLow() noexcept { gainReductionReadout.store (0.0f, std::memory_order_relaxed); }
    void resetSpectrum() noexcept {}

    bool dechugActive = false;
    bool deharshActive = false;
    float dechugBandHz = 315.0f;
    float deharshBandHz = 4000.0f;
    float dechugDepthDb = 0.0f;
    float deharshAmount = 0.0f;
    double sampleRate = 48000.0;

    // Read by the post rack panel on the message thread.
    std::atomic<double> sampleRateReadout { 48000.0 };
    std::atomic<float> gainReductionReadout { 0.0f };
};
} // namespace grisal::dsp
