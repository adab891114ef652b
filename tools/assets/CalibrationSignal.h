#pragma once

// The guitar-like material that output levels are calibrated on: the amp models' levels and
// level tables, and the pedals' output trims.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace levelCalibration
{
inline void normalise (std::vector<double>& x, double rmsDb)
{
    double sum = 0.0;
    for (const double v : x)
        sum += v * v;
    const double scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sum / static_cast<double> (x.size()));
    for (auto& v : x)
        v *= scale;
}

// A Karplus-Strong string plucked at sample `first` with noise of the given gain, ringing into
// `out` until sample `last`.
template <typename Noise>
void pluck (std::vector<double>& out, double rate, double hz, size_t first, size_t last, double gain, Noise& noise)
{
    const auto period = static_cast<size_t> (std::round (rate / hz));
    std::vector<double> line (period);
    for (auto& v : line)
        v = noise() * gain;
    for (size_t i = 0; first + i < std::min (last, out.size()); ++i)
    {
        const size_t k = i % period;
        const double v = line[k];
        out[first + i] += v;
        line[k] = 0.996 * 0.5 * (v + line[(k + 1) % period]);
    }
}

// The noise the strings are plucked with, from a fixed seed.
struct PluckNoise
{
    uint32_t seed = 12345u;

    double operator()()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
    }
};

constexpr double guitarNotes[] { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };

// Plucked strings: a few single notes and a chord over the range a guitar plays, scaled to the
// given RMS level.
inline std::vector<double> pluckedStrings (double rate, double levelDb)
{
    std::vector<double> out (static_cast<size_t> (3.0 * rate), 0.0);
    PluckNoise noise;
    for (size_t i = 0; i < 6; ++i)
        pluck (out, rate, guitarNotes[i], static_cast<size_t> (0.25 * static_cast<double> (i) * rate), out.size(), 1.0,
               noise);
    for (size_t i = 0; i < 6; ++i)
        pluck (out, rate, guitarNotes[i], static_cast<size_t> ((1.6 + 0.012 * static_cast<double> (i)) * rate),
               out.size(), 0.8, noise);

    normalise (out, levelDb);
    return out;
}

// Plucked strings, `seconds` long: the first half single notes and a chord left to ring, the
// second half notes picked every eighth of a second, each half at the given RMS level, so that
// levels measured on it hold for sparse and for busy playing alike.
inline std::vector<double> pluckedPlaying (double rate, double levelDb, double seconds)
{
    const auto half = static_cast<size_t> (0.5 * seconds * rate);
    std::vector<double> ringing (half, 0.0), picked (half, 0.0);
    PluckNoise noise;
    for (size_t i = 0; i < 6; ++i)
        pluck (ringing, rate, guitarNotes[i], i * half / 10, half, 1.0, noise);
    for (size_t i = 0; i < 6; ++i)
        pluck (ringing, rate, guitarNotes[i], half * 11 / 20 + i * static_cast<size_t> (0.012 * rate), half, 0.8,
               noise);
    const auto step = static_cast<size_t> (rate / 8.0);
    for (size_t start = 0, i = 0; start < half; start += step, ++i)
        pluck (picked, rate, guitarNotes[(i * 5) % 6], start, start + step, 1.0, noise);

    normalise (ringing, levelDb);
    normalise (picked, levelDb);
    ringing.insert (ringing.end(), picked.begin(), picked.end());
    return ringing;
}

// Picked single notes of decaying partials (1/n^0.8, higher partials dying faster): the darker,
// bass-heavier side of a guitar's spectrum that noise-excited plucks lack.
inline std::vector<double> pickedTones (double rate, double levelDb)
{
    const double notes[] = { 98.0, 130.81, 164.81, 220.0, 293.66, 392.0 };
    std::vector<double> out (static_cast<size_t> (3.0 * rate), 0.0);
    const size_t spacing = out.size() / 6;
    for (size_t k = 0; k < 6; ++k)
        for (size_t i = k * spacing; i < out.size(); ++i)
        {
            const double t = static_cast<double> (i - k * spacing) / rate;
            for (int h = 1; h * notes[k] < 8000.0; ++h)
                out[i] += std::sin (2.0 * 3.14159265358979323846 * h * notes[k] * t) / std::pow (h, 0.8)
                          * std::exp (-t * (2.0 + 0.5 * h));
        }
    normalise (out, levelDb);
    return out;
}

// Bright and dark guitar-like material in equal parts, so the calibrated levels hold for
// either kind of playing.
inline std::vector<double> guitarSignal (double rate, double levelDb)
{
    auto signal = pluckedStrings (rate, levelDb);
    const auto tones = pickedTones (rate, levelDb);
    signal.insert (signal.end(), tones.begin(), tones.end());
    return signal;
}
} // namespace levelCalibration
