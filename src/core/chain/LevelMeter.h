#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The laws of the four level meters the editor polls, applied once per span.
namespace levelMeter
{
// Largest magnitude of the samples, limited to 0..1; a sample that is not a number is ignored.
inline float peakOf (const float* samples, int n) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        if (std::abs (samples[i]) > peak)
            peak = std::abs (samples[i]);
    return juce::jmin (peak, 1.0f);
}

// The input peak level in dB rises at once and falls by at most 40 dB per second, never
// below -120 dB.
inline float fallingPeakDb (float peakDb, float peak, double seconds) noexcept
{
    const float level = peak > 0.000001f ? 20.0f * std::log10 (peak) : -120.0f;
    if (level < peakDb)
        return juce::jmax (peakDb - static_cast<float> (40.0 * seconds), level);
    return level;
}

// An eleven-unit scale: five units for each 20 dB from -36 to -12 dB plus one, and five for the
// 11.9 dB above -12 dB.
inline float inputMeterValue (float peakDb) noexcept
{
    const bool upper = peakDb > -12.0f;
    const float offset = upper ? 12.0f : 32.0f;
    const float range = upper ? 11.9f : 20.0f;
    const float base = upper ? 6.0f : 1.0f;
    return juce::jlimit (0.0f, 1.0f, ((peakDb + offset) * 5.0f / range + base + 0.001f) / 11.0f);
}

// -36 dBFS and below read 0, 0 dBFS and above 1.
inline float outputMeterTarget (float peak) noexcept
{
    if (peak <= 1e-12f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (20.0f * std::log10 (peak) + 36.0f) / 36.0f);
}

// Fast rise, slow fall.
inline float smoothedOutputMeter (float meter, float target) noexcept
{
    return meter + (target - meter) * (target > meter ? 0.45f : 0.1f);
}
} // namespace levelMeter
