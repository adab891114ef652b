#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Scales sample i of the first numChannels channels by from + i * (to - from) / n, so a gain
// change is spread over the span instead of stepping at its start.
inline void applyGainRamp (juce::AudioBuffer<float>& span, int numChannels, int n, float from, float to) noexcept
{
    if (n <= 0)
        return;

    const float step = (to - from) / static_cast<float> (n);
    for (int ch = 0; ch < juce::jmin (numChannels, span.getNumChannels()); ++ch)
    {
        auto* samples = span.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            samples[i] *= from + static_cast<float> (i) * step;
    }
}
