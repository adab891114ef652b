#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace grisal::dsp
{
// The gate around the pedal board. The processor prepares and resets it and writes the
// thresholds and the active flag each span; computeGains fills one gain per sample from the
// span as it was before the pedals played.
class BoardGate
{
public:
    // Until the gate's detector is modelled every gain stays at unity.
    void computeGains (const juce::AudioBuffer<float>& span, int n) noexcept;

    float sampleRate = 48000.0f;
    float detectorSampleRate = 48000.0f;
    float detectorAttack = 0.0f;
    float detectorRelease = 0.0f;
    float envelope = 0.0f;
    std::vector<float> gains;
    float smoothedGain = 1.0f;
    float targetGain = 1.0f;
    float openThreshold = 0.0f;
    float closeThreshold = 0.0f;
    float gainAttack = 0.0f;
    float gainRelease = 0.0f;
    int holdCounter = 0;
    int holdLength = 0;
    bool active = false;
};
} // namespace grisal::dsp
