#pragma once

#include "core/chain/NoiseGateGain.h"
#include "core/chain/NoiseGateTrigger.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The chain's noise gate: a trigger and its gain stage with the settings the processor plays
// them with, reconfigured only when the threshold or the sample rate moves.
class NoiseGate
{
public:
    static constexpr int maxChannels = 2;

    // Connects the stages, configures them for the threshold and sizes every buffer for two
    // channels of maxFrames, so later spans of one or two channels never allocate.
    void prepare (double sampleRate, int maxFrames, float thresholdDb);

    // Gives the trigger its settings when the rate differs from the one in use or the threshold
    // moved by 0.0001 dB or more.
    void updateTriggerParamsIfNeeded (float thresholdDb, double sampleRate) noexcept;

    // Gates the first numChannels channels of the span in place.
    void process (juce::AudioBuffer<float>& span, int numChannels, int n) noexcept;

    const dsp::noise_gate::Trigger& trigger() const noexcept { return gateTrigger; }

private:
    dsp::noise_gate::Trigger gateTrigger;
    dsp::noise_gate::Gain gateGain;

    // 1000 dB is never a threshold, so the first update always applies.
    float thresholdInUse = 1000.0f;
    double sampleRateInUse = 0.0;

    std::array<float*, maxChannels> channelPointers {};
};
