#pragma once

#include "dsp/fx/FxBoard.h"

#include <algorithm>
#include <cmath>

// Small helpers the effect tests share: preparing a board as the processor does, and levels.
namespace fxtest
{
inline void prepare (grisal::dsp::FxBoard& board, double rate, int maxBlock)
{
    board.echo.prepare (rate, maxBlock);
    board.chamber.prepare (rate, maxBlock);
    board.contour.prepare (rate, maxBlock);
    board.postDynamics.prepare (rate);
    board.reset();
}

inline double db (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Root mean square of one channel over [from, to).
inline double rms (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
    return std::sqrt (sum / std::max (to - from, 1));
}

inline double energy (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = std::max (from, 0); i < std::min (to, buffer.getNumSamples()); ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
    return sum;
}

// Every sample a number (the buffer's own magnitude search skips NaNs).
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double rate, float amplitude,
                      long long start = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto v = static_cast<float> (
            amplitude * std::sin (6.283185307179586 * frequency * static_cast<double> (start + i) / rate));
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, v);
    }
}

// Plays a whole buffer in spans of `span` samples, as the processor would.
template <typename Process> void playInSpans (juce::AudioBuffer<float>& buffer, int span, Process&& process)
{
    for (int start = 0; start < buffer.getNumSamples(); start += span)
    {
        const int n = std::min (span, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        process (view);
    }
}

template <typename Effect> void playInSpans (Effect& effect, juce::AudioBuffer<float>& buffer, int span)
{
    playInSpans (buffer, span, [&effect] (juce::AudioBuffer<float>& view) { effect.process (view); });
}
} // namespace fxtest
