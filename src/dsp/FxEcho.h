#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

namespace grisal::dsp
{
class FxEcho
{
public:
    // Note lengths in beats for the synced time, from 1/24 to 6 beats.
    static constexpr std::array<double, 21> divisionBeats { 1.0 / 24.0, 1.0 / 16.0, 1.0 / 12.0, 3.0 / 32.0, 1.0 / 8.0,
                                                            1.0 / 6.0,  3.0 / 16.0, 1.0 / 4.0,  1.0 / 3.0,  3.0 / 8.0,
                                                            1.0 / 2.0,  2.0 / 3.0,  3.0 / 4.0,  1.0,        4.0 / 3.0,
                                                            3.0 / 2.0,  2.0,        8.0 / 3.0,  3.0,        4.0,
                                                            6.0 };

    // The echo time for a "fx1Time" value of 0..1: free from 40 ms to 1.2 s, or synced the
    // nearest note length at the tempo (held within 20..400 bpm).
    static double delaySeconds (float time, bool sync, double tempo) noexcept
    {
        if (! sync)
            return 0.04 + 1.16 * time;
        const auto index = static_cast<size_t> (juce::jlimit (0, 20, static_cast<int> (std::lround (20.0f * time))));
        return divisionBeats[index] * 60.0 / juce::jlimit (20.0, 400.0, tempo);
    }

    // Echo lines hold six seconds plus the interpolator's reach.
    void prepare (double newSampleRate, int maxBlock) noexcept
    {
        juce::ignoreUnused (maxBlock);
        sampleRate = newSampleRate;
        lineLength = static_cast<int> (newSampleRate * 6.0) + 8;
    }

    void reset() noexcept {}
    void updateTone (float newTone) noexcept { tone = newTone; }
    void process (juce::AudioBuffer<float>& buffer) noexcept { juce::ignoreUnused (buffer); }

    bool enabled = false;
    bool modulation = false;
    bool lofi = false;
    bool sync = false;
    bool pingPong = false;
    bool stereo = false;
    float pingPongTarget = 0.0f;
    float pingPongSmoothed = 0.0f;
    bool pingPongTargetSet = false;
    float width = 1.0f;
    float delay = 0.0f;
    float feedback = 0.0f;
    float mix = 0.0f;
    float tone = 0.5f;
    double tempo = 120.0;
    double sampleRate = 48000.0;
    int lineLength = 0;
};
} // namespace grisal::dsp
