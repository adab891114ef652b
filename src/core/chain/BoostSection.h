#pragma once

#include "dsp/boost/BoostDrive.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The boost stages around the amp models: a wet path that fades in and out across a span and
// an amount that glides towards its target from span to span, so switching is click-free.
class BoostSection
{
public:
    // Prepares both stages and empties the mix and the wet value.
    void prepare (double sampleRate, int maxBlock);

    // Before the amp. Returns whether the stages run in this span (then processAfterAmp must
    // follow); they keep running after a switch-off until the mix has decayed.
    bool processBeforeAmp (juce::AudioBuffer<float>& span, int n, int numIn, bool boostOn, bool trueStereo) noexcept;

    // After the amp, with the wet ramp of processBeforeAmp; in mono the result is spread to every
    // channel when the chain carries one signal.
    void processAfterAmp (juce::AudioBuffer<float>& span, int n, int numChannels, bool trueStereo,
                          bool spread) noexcept;

    grisal::dsp::BoostDrive left;
    grisal::dsp::BoostDrive right;
    float mix = 0.0f;
    float wet = 0.0f;

private:
    void updateAmount (grisal::dsp::BoostDrive& stage) noexcept;
    void blendWet (float* samples, int n) const noexcept;

    std::vector<float> scratch;
    float wetStart = 0.0f;
    float wetStep = 0.0f;
    float wetTarget = 0.0f;
};
