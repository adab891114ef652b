/*
 * Keeps the settings and sample rate of the chamber effect, while process leaves the buffer
 * unchanged.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace grisal::dsp
{
class FxChamber
{
public:
    // The order fixes the numbers, room 0 to spring 3; the state repair writes 2 for the hall,
    // which relies on it.
    enum Type
    {
        room,
        plate,
        hall,
        spring
    };

    void prepare (double newSampleRate, int maxBlock) noexcept
    {
        juce::ignoreUnused (maxBlock);
        sampleRate = newSampleRate;
    }

    void reset() noexcept {}

    // Values are stored as given, without clamping, so keeping newType within Type rests with the
    // caller.
    void setParams (float newDecay, float newTone, float newBlend, int newType) noexcept
    {
        decay = newDecay;
        tone = newTone;
        blend = newBlend;
        type = newType;
    }

    void updateGains() noexcept {}
    void process (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }

    bool enabled = false;
    bool dark = false;
    bool reverse = false;
    float shimmer = 0.0f;
    float stereoTarget = 0.0f;
    float stereoSmoothed = 0.0f;
    bool stereoTargetSet = false;
    float decay = 0.5f;
    float tone = 0.5f;
    float blend = 0.5f;
    int type = plate;
    double sampleRate = 48000.0;
};
} // namespace grisal::dsp
