#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/Oversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace grisal::dsp
{
// A knob value limited to 0..1; a value that is not a number counts as 0, so it cannot reach a
// pedal's gains.
inline float clampUnit (float value) noexcept
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// The frame every pedal derives from: the on/off fade against the dry signal, a 15 Hz input
// high-pass, oversampling, a DC blocker, the smoothed level and wet/dry mix and a soft output
// ceiling around the pedal's circuit (processCore, at the oversampled rate).
//
// The processor sets `playing` every span; a pedal's setParams writes the mix and level targets
// the frame glides towards. A pedal that is not playing finishes its fade-out on the passing
// signal and then leaves the buffer untouched.
class PedalBase
{
public:
    PedalBase() = default;
    virtual ~PedalBase() = default;
    PedalBase (const PedalBase&) = delete;
    PedalBase& operator= (const PedalBase&) = delete;

    // Clears the running state so that the next span starts from silence and fades in; raising
    // the reset count makes the next setParams recompute. Pedals clear their own state after it.
    virtual void reset() noexcept;

    // Called by each pedal's prepare with its oversampling order. Allocates.
    void prepareBase (double newSampleRate, int newBlockSize, int order);

    // One span, in place, on at most the first two channels; others are left untouched.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // The delay of the oversampler at the base rate: all that a playing pedal adds.
    float latencyInSamples() const noexcept { return oversampler.latencyInSamples(); }

    std::int64_t resetCount = 0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int factor = 4;
    float mixTarget = 1.0f;
    float levelTarget = 1.0f;
    bool playing = false;
    // T of the soft ceiling y / (1 + (y / T)^4)^(1/4).
    float ceiling = 1.0f;
    // A straight fade and no high-pass, DC blocker or ceiling, for circuits that keep their own.
    bool linearFades = false;

protected:
    // Where a fade or a glide counts as arrived.
    static constexpr float settled = 0.00001f;

    // The circuit on the up-sampled block: numSamples at the oversampled rate, 1 or 2 channels.
    virtual void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept = 0;

    double oversampledRate() const noexcept { return sampleRate * factor; }

    // The fade towards the playing state: 0 silent, 1 fully on.
    float fadeValue() const noexcept { return linearFades ? rampValue : fade; }

    // The soft ceiling y / (1 + (y / T)^4)^(1/4), given 1 / T.
    static float softCeiling (float y, float inverseCeiling) noexcept
    {
        const float r = y * inverseCeiling;
        return y / std::sqrt (std::sqrt (1.0f + r * r * r * r));
    }

    // The pole of a 5 Hz DC blocker at the given rate.
    static float dcBlockerPole (double rate) noexcept;

    // The corner of an op-amp gain stage's 51 pF feedback capacitor across the drive resistance,
    // kept within 2 to 20 kHz.
    static float driveLowPassFor (double resistance) noexcept;

private:
    void processSpan (float* const* channels, int numChannels, int n) noexcept;
    void advanceFade (float target) noexcept;
    void clearAfterFault (float* const* channels, int numChannels, int n) noexcept;

    Oversampler oversampler;
    std::array<Biquad, 2> highPass;
    std::array<DcBlocker, 2> dcBlock;
    float mixCoeff = 0.0f, mixSmoothed = 1.0f, levelCoeff = 0.0f, levelSmoothed = 1.0f;
    float fadeCoeff = 0.0f, fade = 0.0f;
    float rampValue = 0.0f, rampTarget = 0.0f;
    int rampRemaining = 0;
    float rampStep = 0.0f;
    int rampLength = 0;
    juce::AudioBuffer<float> dry;
    juce::AudioBuffer<float> dryOversampled;
};
} // namespace grisal::dsp
