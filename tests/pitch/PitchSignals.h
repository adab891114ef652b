#pragma once

// Test signals for the pitch engine and the measurements taken of its output.

#include "pitch/Voice.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace pitchtest
{
constexpr double pi = 3.14159265358979323846;

inline double ratioOf (int semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

inline double cents (double hz, double reference)
{
    return 1200.0 * std::log2 (hz / reference);
}

inline std::vector<float> sine (double hz, double rate, int frames, double amplitude = 0.5)
{
    std::vector<float> x (static_cast<size_t> (frames));
    for (int i = 0; i < frames; ++i)
        x[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * pi * hz * i / rate));
    return x;
}

// A plucked string from `start` on, added to x: harmonics falling as 1/h, the higher ones dying
// sooner. With `phase` 0 every partial starts at zero and the onset is continuous; otherwise
// partial h starts at phase h·phase and the pluck begins with a step.
inline void addPluck (std::vector<float>& x, double hz, double rate, size_t start, double phase = 0.0)
{
    for (size_t i = start; i < x.size(); ++i)
    {
        const double t = static_cast<double> (i - start) / rate;
        double v = 0.0;
        for (int h = 1; h <= 8 && h * hz < 0.4 * rate; ++h)
            v += 0.4 / h * std::exp (-t * (2.0 + h)) * std::sin (2.0 * pi * h * hz * t + h * phase);
        x[i] += static_cast<float> (v);
    }
}

inline std::vector<float> pluckedString (double hz, double rate, int frames)
{
    std::vector<float> x (static_cast<size_t> (frames), 0.0f);
    addPluck (x, hz, rate, 0);
    return x;
}

// One voice of one channel in blocks of 256.
inline std::vector<float> shifted (std::vector<float> x, int semitones, double rate)
{
    dunmor::pitch::Voice voice;
    voice.prepare (rate, 256, 1);
    voice.setSemitones (semitones);
    for (size_t start = 0; start < x.size(); start += 256)
        voice.process (x.data() + start, static_cast<int> (std::min<size_t> (256, x.size() - start)));
    return x;
}

// The frequency within 12 cents of `near` where the Hann-windowed spectrum of y[from, from + count)
// peaks.
inline double peakFrequency (const std::vector<float>& y, size_t from, size_t count, double rate, double near)
{
    std::vector<double> windowed (count);
    for (size_t i = 0; i < count; ++i)
        windowed[i] =
            y[from + i] * (0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (count)));
    const auto magnitude = [&] (double hz)
    {
        const auto turn = std::polar (1.0, -2.0 * pi * hz / rate);
        std::complex<double> phasor (1.0, 0.0), sum;
        for (const double v : windowed)
        {
            sum += v * phasor;
            phasor *= turn;
        }
        return std::abs (sum);
    };

    double best = near;
    double bestMagnitude = -1.0;
    for (int c = -12; c <= 12; ++c)
    {
        const double hz = near * std::pow (2.0, c / 1200.0);
        if (const double m = magnitude (hz); m > bestMagnitude)
        {
            bestMagnitude = m;
            best = hz;
        }
    }
    double low = best * std::pow (2.0, -1.0 / 1200.0);
    double high = best * std::pow (2.0, 1.0 / 1200.0);
    for (int i = 0; i < 30; ++i)
    {
        const double a = low + (high - low) * 0.382;
        const double b = low + (high - low) * 0.618;
        if (magnitude (a) > magnitude (b))
            high = b;
        else
            low = a;
    }
    return 0.5 * (low + high);
}

// Everything but the component at `hz` against that component, in dB, over y[from, from + count),
// both taken under one Hann window so that the span need not hold whole periods.
inline double thdPlusNoiseDb (const std::vector<float>& y, size_t from, size_t count, double hz, double rate)
{
    std::complex<double> sum;
    double total = 0.0;
    double weight = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (count));
        const double v = y[from + i];
        sum += w * v * std::polar (1.0, -2.0 * pi * hz * static_cast<double> (i) / rate);
        total += w * v * v;
        weight += w;
    }
    const double amplitude = 2.0 * std::abs (sum) / weight;
    const double fundamental = 0.5 * amplitude * amplitude;
    return 10.0 * std::log10 (std::max (total / weight - fundamental, 1e-30) / fundamental);
}

inline double rmsDb (const std::vector<float>& y, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
        sum += static_cast<double> (y[i]) * y[i];
    return 10.0 * std::log10 (sum / static_cast<double> (count) + 1e-30);
}

// The largest step from one sample to the next in y[from, to).
inline float largestJump (const std::vector<float>& y, size_t from, size_t to)
{
    float jump = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        jump = std::max (jump, std::abs (y[i] - y[i - 1]));
    return jump;
}
} // namespace pitchtest
