#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace grisal::dsp
{
// The noise gate around the pedal board, so that high-gain pedals do not hiss between notes.
// It watches the span as it enters the board and gives one gain per sample, which the processor
// multiplies into the board's output: it opens fast, holds and closes slowly with hysteresis,
// and glides back to unity while inactive.
//
// The processor writes the thresholds and the active flag every span.
class BoardGate
{
public:
    // Derives the coefficients and the hold for the rate and sizes the gain buffer; then reset().
    void prepare (double rate, int maxBlock);

    // Open, at unity, with an empty detector.
    void reset() noexcept;

    // Fills the first n gains (at most as many as the gate holds) from the span before the
    // pedals play; reads at most two channels.
    void computeGains (const juce::AudioBuffer<float>& span, int n) noexcept;

    float sampleRate = 48000.0f;
    float detectorSampleRate = 48000.0f;
    float detectorAttack = 0.0f;
    float detectorRelease = 0.0f;
    float envelope = 0.0f;
    std::vector<float> gains;
    float smoothedGain = 1.0f;
    float targetGain = 1.0f;
    // Linear amplitudes.
    float openThreshold = 0.0f;
    float closeThreshold = 0.0f;
    float gainAttack = 0.0f;
    float gainRelease = 0.0f;
    int holdCounter = 0;
    int holdLength = 0;
    bool active = false;
};
} // namespace grisal::dsp
