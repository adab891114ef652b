/*
 * Gates a span in two steps: the trigger works out a reduction per sample, and the gain stage
 * applies it. prepare must come first, since it connects the two.
 */
#include "core/chain/NoiseGate.h"

#include <cmath>

void NoiseGate::prepare (double sampleRate, int maxFrames, float thresholdDb)
{
    gateTrigger.SetGainStage (&gateGain);
    // Clearing the settings in use forces the update below to apply. It must precede the buffer
    // sizing, because the trigger fills its starting reductions from the threshold.
    thresholdInUse = 1000.0f;
    sampleRateInUse = 0.0;
    updateTriggerParamsIfNeeded (thresholdDb, sampleRate);

    const auto frames = static_cast<size_t> (juce::jmax (1, maxFrames));
    gateTrigger._PrepareBuffers (maxChannels, frames);
    gateGain._PrepareBuffers (maxChannels, frames);
}

void NoiseGate::updateTriggerParamsIfNeeded (float thresholdDb, double sampleRate) noexcept
{
    if (sampleRate == sampleRateInUse && std::abs (thresholdInUse - thresholdDb) < 0.0001f)
        return;

    dsp::noise_gate::TriggerParams params;
    params.threshold = thresholdDb;
    params.sampleRate = sampleRate;
    gateTrigger.SetParams (params);

    thresholdInUse = thresholdDb;
    sampleRateInUse = sampleRate;
}

void NoiseGate::process (juce::AudioBuffer<float>& span, int numChannels, int n) noexcept
{
    const int channels = juce::jmin (numChannels, span.getNumChannels(), maxChannels);
    if (channels <= 0 || n <= 0)
        return;

    for (int ch = 0; ch < channels; ++ch)
        channelPointers[static_cast<size_t> (ch)] = span.getWritePointer (ch);

    const auto c = static_cast<size_t> (channels);
    const auto frames = static_cast<size_t> (n);
    // The trigger leaves the samples untouched and only passes its reductions on, so the gain
    // stage has to follow with the same channels and frame count.
    gateTrigger.Process (channelPointers.data(), c, frames);
    float** gated = gateGain.Process (channelPointers.data(), c, frames);

    for (int ch = 0; ch < channels; ++ch)
        span.copyFrom (ch, 0, gated[ch], n);
}
