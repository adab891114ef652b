/*
 * Turns the level of the incoming span into a gain curve: a peak envelope drives a two-threshold
 * decision with a hold, and that decision drives a one-pole glide. prepare() must run first,
 * because until then the gain buffer is empty and computeGains() writes nothing. Envelope, hold
 * and smoothed gain carry over from span to span.
 */
#include "dsp/board/BoardGate.h"

#include "dsp/common/Biquad.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
namespace
{
// Smoothed values snap to their target this close, so the gate comes back to exactly unity.
constexpr float settled = 0.00001f;

float glide (float value, float target, float coefficient) noexcept
{
    value = flushTiny (target + (value - target) * coefficient);
    return std::abs (value - target) < settled ? target : value;
}
} // namespace

void BoardGate::prepare (double rate, int maxBlock)
{
    sampleRate = detectorSampleRate = static_cast<float> (rate);
    // After the given time 1/e of the distance is left: 0.0008 s at 48 kHz is 38.4 samples, a
    // coefficient of about 0.974.
    detectorAttack = std::exp (-1.0f / (0.0008f * sampleRate));
    detectorRelease = std::exp (-1.0f / (0.04f * sampleRate));
    gainAttack = std::exp (-1.0f / (0.0015f * sampleRate));
    gainRelease = std::exp (-1.0f / (0.11f * sampleRate));
    holdLength = static_cast<int> (0.05f * sampleRate);
    gains.assign (static_cast<size_t> (std::max (1, maxBlock)), 1.0f);
    reset();
}

void BoardGate::reset() noexcept
{
    envelope = 0.0f;
    smoothedGain = 1.0f;
    targetGain = 1.0f;
    holdCounter = 0;
}

void BoardGate::computeGains (const juce::AudioBuffer<float>& span, int n) noexcept
{
    const int count = std::clamp (n, 0, static_cast<int> (gains.size()));
    float* out = gains.data();

    if (! active)
    {
        for (int i = 0; i < count; ++i)
            out[i] = smoothedGain = glide (smoothedGain, 1.0f, gainAttack);
        targetGain = 1.0f;
        holdCounter = 0;
        return;
    }

    const int channels = std::min (span.getNumChannels(), 2);
    const float* left = channels > 0 ? span.getReadPointer (0) : nullptr;
    const float* right = channels > 1 ? span.getReadPointer (1) : nullptr;
    for (int i = 0; i < count; ++i)
    {
        float x = left != nullptr ? std::abs (left[i]) : 0.0f;
        if (right != nullptr)
            x = std::max (x, std::abs (right[i]));

        // One detector follows the louder channel, so both sides receive the same gain.
        envelope = flushTiny (x + (envelope - x) * (envelope < x ? detectorAttack : detectorRelease));

        // Between the thresholds a spent hold leaves the target as it was. Each sample above the
        // opening threshold reloads the hold, 2400 samples at 48 kHz, which must run out before
        // the target can drop.
        if (envelope > openThreshold)
        {
            targetGain = 1.0f;
            holdCounter = holdLength;
        }
        else if (envelope < closeThreshold || holdCounter > 0)
        {
            if (holdCounter > 0)
                --holdCounter;
            else
                targetGain = 0.0f;
        }

        out[i] = smoothedGain = glide (smoothedGain, targetGain, smoothedGain < targetGain ? gainAttack : gainRelease);
    }
}
} // namespace grisal::dsp
