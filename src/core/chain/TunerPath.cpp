/*
 * Turns spans of raw input into overlapping analysis windows for pitch detection. prepare derives
 * the sizes from the host rate; feed then mixes, filters, decimates and stores the samples, and
 * hands out a time-ordered copy of the ring when one is due. prepare and stop drop the running
 * flag, which makes the next feed restart from silence.
 */
#include "core/chain/TunerPath.h"

#include <algorithm>
#include <cmath>

void TunerPath::prepare (double sampleRate)
{
    // At 48 kHz the factor is 4 and the analysis rate 12 kHz, so the lags span 12 to 315, the ring
    // holds 720 samples and the hop is 240. The minimum of 1 avoids a division by zero at host
    // rates under 12 kHz.
    decimation = std::max (1, static_cast<int> (sampleRate / 12000.0));
    analysisRate = sampleRate / decimation;

    // Two sections of a fourth-order Butterworth low-pass against aliasing in the decimation.
    cutoffHz = std::min (0.2 * sampleRate, 1800.0);
    firstLowPass.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoffHz, 0.5411961));
    secondLowPass.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoffHz, 1.306563));
    firstLowPass.reset();
    secondLowPass.reset();

    // Periods from 1/1000 s to 1/38 s.
    shortestLag = std::max (2, static_cast<int> (analysisRate / 1000.0));
    longestLag = static_cast<int> (analysisRate / 38.0);

    const int length = std::max (static_cast<int> (0.06 * analysisRate), 2 * longestLag + 32);
    ring.assign (static_cast<size_t> (length), 0.0f);
    window.assign (static_cast<size_t> (length), 0.0f);
    difference.assign (static_cast<size_t> (longestLag + 2), 0.0f);

    writePosition = 0;
    sinceAnalysis = 0;
    hop = std::max (1, static_cast<int> (0.02 * analysisRate));
    decimationPhase = 0;
    filled = 0;
    running = false;
}

void TunerPath::restart() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writePosition = 0;
    filled = 0;
    decimationPhase = 0;
    sinceAnalysis = 0;
    firstLowPass.reset();
    secondLowPass.reset();
    running = true;
}

const float* TunerPath::feed (const juce::AudioBuffer<float>& span, int numIn, int n) noexcept
{
    if (! running)
        restart();

    const int length = static_cast<int> (ring.size());
    if (length == 0)
        return nullptr;

    const int channels = std::min (numIn, span.getNumChannels());
    // With no channels the sum stays 0, and the minimum of 1 avoids dividing by zero.
    const float share = 1.0f / static_cast<float> (std::max (channels, 1));
    for (int i = 0; i < n; ++i)
    {
        float mean = 0.0f;
        for (int ch = 0; ch < channels; ++ch)
            mean += span.getReadPointer (ch)[i];
        mean *= share;
        // One bad sample must not leave the filters ringing with it until the tuner restarts.
        if (! std::isfinite (mean))
            mean = 0.0f;

        const float y = secondLowPass.processSingleSampleRaw (firstLowPass.processSingleSampleRaw (mean));
        if (++decimationPhase >= decimation)
        {
            decimationPhase = 0;
            ring[static_cast<size_t> (writePosition)] = y;
            writePosition = (writePosition + 1) % length;
            filled = std::min (filled + 1, length);
            ++sinceAnalysis;
        }
    }

    if (filled < length || sinceAnalysis < hop)
        return nullptr;

    // Carries the surplus over so the hop timing does not drift: 256 new samples against a hop of
    // 240 leave 16. A call returns at most one window, however long the span.
    sinceAnalysis %= hop;
    // In a full ring the write position is at the oldest sample, so the window starts there and
    // wraps round.
    const auto split = ring.begin() + writePosition;
    std::copy (split, ring.end(), window.begin());
    std::copy (ring.begin(), split, window.begin() + (ring.end() - split));
    return window.data();
}
