#pragma once

// Measurements of amp models as the amp stage plays them: a model runs at 48 kHz after its
// receptive field has filled, and figures are taken from the settled part of the output.

#include "neural/dsp.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace ampmeasures
{
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;
constexpr int block = 512;
constexpr int settle = 8192; // more than the fast model's receptive field of 6347 samples

inline std::vector<float> run (neural::DSP& model, const std::vector<float>& input)
{
    model.Reset (rate, block);
    std::vector<float> output (input.size());
    for (size_t start = 0; start < input.size(); start += block)
    {
        const int n = static_cast<int> (std::min<size_t> (block, input.size() - start));
        float* in = const_cast<float*> (input.data() + start);
        float* out = output.data() + start;
        model.process (&in, &out, n);
    }
    return output;
}

inline std::vector<float> sine (double hz, double levelDb, int frames, double sampleRate = rate)
{
    std::vector<float> x (static_cast<size_t> (frames));
    const double amplitude = std::pow (10.0, levelDb / 20.0);
    for (int i = 0; i < frames; ++i)
        x[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * pi * hz * i / sampleRate));
    return x;
}

// The signal in single precision, scaled to the given RMS level over its whole length.
inline std::vector<float> atLevel (const std::vector<double>& x, double rmsDb)
{
    double sum = 0.0;
    for (const double v : x)
        sum += v * v;
    const double scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sum / static_cast<double> (x.size()));
    std::vector<float> out (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<float> (x[i] * scale);
    return out;
}

// A strummed-and-picked figure of decaying harmonic tones (fundamentals 82 Hz to 330 Hz, bright
// attack, 1/n partials up to 6 kHz), scaled to the given RMS level over its whole length.
inline std::vector<float> guitarLike (double rmsDb, int frames)
{
    const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 196.0, 110.0 };
    std::vector<double> x (static_cast<size_t> (frames), 0.0);
    const int spacing = frames / 8;
    for (int k = 0; k < 8; ++k)
    {
        const double f0 = notes[k];
        for (int i = k * spacing; i < frames; ++i)
        {
            const double t = (i - k * spacing) / rate;
            double v = 0.0;
            for (int h = 1; h * f0 < 6000.0; ++h)
                v += std::sin (2.0 * pi * h * f0 * t + 0.7 * h) / h * std::exp (-t * (1.5 + 0.8 * h));
            x[static_cast<size_t> (i)] += v;
        }
    }
    return atLevel (x, rmsDb);
}

inline double rmsDb (const std::vector<float>& y, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < y.size(); ++i)
        sum += static_cast<double> (y[i]) * y[i];
    return 10.0 * std::log10 (sum / static_cast<double> (y.size() - from) + 1e-30);
}

// Amplitude of the component at `hz` over whole periods of the settled output.
inline double amplitudeAt (const std::vector<float>& y, size_t from, size_t count, double hz)
{
    std::complex<double> sum;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double> (y[from + i]) * std::polar (1.0, -2.0 * pi * hz * static_cast<double> (i) / rate);
    return 2.0 * std::abs (sum) / static_cast<double> (count);
}

// A phrase of two plucked strings (Karplus-Strong, A2 then D3 half-way through), `period` samples
// long and scaled to the given RMS level, for repeating: a busy, steady guitar-like signal whose
// every period has the same loudness.
inline std::vector<float> pluckedPhrase (double rmsDb, int period)
{
    std::vector<double> x (static_cast<size_t> (period), 0.0);
    juce::Random random (11);
    for (const auto& [hz, first] : { std::pair { 110.0, 0 }, std::pair { 146.83, period / 2 } })
    {
        std::vector<double> line (static_cast<size_t> (std::lround (rate / hz)));
        for (auto& v : line)
            v = 2.0 * random.nextDouble() - 1.0;
        for (size_t i = 0; static_cast<int> (i) + first < period; ++i)
        {
            const size_t k = i % line.size();
            const double v = line[k];
            x[i + static_cast<size_t> (first)] += v;
            line[k] = 0.996 * 0.5 * (v + line[(k + 1) % line.size()]);
        }
    }
    return atLevel (x, rmsDb);
}

// Power spectrum of `n` (a power of two) samples from `from`, 4-term Blackman-Harris window:
// its side lobes are 92 dB down, so weak products are not hidden under a strong tone's skirt.
inline std::vector<double> powerSpectrum (const std::vector<float>& y, size_t from, int order)
{
    const int n = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> x (2 * static_cast<size_t> (n), 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const double t = 2.0 * pi * i / n;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t);
        x[static_cast<size_t> (i)] = static_cast<float> (y[from + static_cast<size_t> (i)] * w);
    }
    fft.performFrequencyOnlyForwardTransform (x.data(), true);
    std::vector<double> power (static_cast<size_t> (n / 2 + 1));
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = static_cast<double> (x[k]) * x[k];
    return power;
}

// Of the output of a sine at `hz` (sampled at `sampleRate`): the power of everything that is
// neither the tone, one of its harmonics nor DC (aliased products, noise), in dB against the
// total.
inline double inharmonicDb (const std::vector<float>& y, size_t from, double sampleRate, double hz)
{
    constexpr int order = 14;
    const auto power = powerSpectrum (y, from, order);
    const double binHz = sampleRate / (1 << order);
    double total = 0.0, inharmonic = 0.0;
    for (size_t k = 0; k < power.size(); ++k)
    {
        const double f = static_cast<double> (k) * binHz;
        const double harmonic = std::round (f / hz) * hz;
        total += power[k];
        // The window's main lobe is four bins wide on each side.
        if (std::abs (f - harmonic) > 5.0 * binHz)
            inharmonic += power[k];
    }
    return 10.0 * std::log10 (inharmonic / total + 1e-30);
}

// Total harmonic distortion (harmonics 2 to 20 against the fundamental) over `count` samples
// holding whole periods of `hz`.
inline double thdOf (const std::vector<float>& y, size_t from, size_t count, double hz)
{
    const double fundamental = amplitudeAt (y, from, count, hz);
    double harmonics = 0.0;
    for (int h = 2; h <= 20 && h * hz < 0.5 * rate; ++h)
    {
        const double a = amplitudeAt (y, from, count, h * hz);
        harmonics += a * a;
    }
    return std::sqrt (harmonics) / (fundamental + 1e-30);
}

// Total harmonic distortion (harmonics 2 to 20 against the fundamental) of a 220 Hz sine at
// -20 dBFS; one second holds exactly 220 periods.
inline double thd220 (neural::DSP& model)
{
    return thdOf (run (model, sine (220.0, -20.0, settle + 48000)), settle, 48000, 220.0);
}

// Power (dB) of the settled output in a frequency band, from 4096-point Hann-windowed spectra.
inline double bandPowerDb (const std::vector<float>& y, size_t from, double lowHz, double highHz)
{
    constexpr int order = 12;
    constexpr int n = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> x (2 * n);
    double power = 0.0;
    for (size_t start = from; start + n <= y.size(); start += n / 2)
    {
        std::fill (x.begin(), x.end(), 0.0f);
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t> (i)] =
                static_cast<float> (y[start + static_cast<size_t> (i)] * (0.5 - 0.5 * std::cos (2.0 * pi * i / n)));
        fft.performFrequencyOnlyForwardTransform (x.data(), true);
        for (int k = 0; k <= n / 2; ++k)
        {
            const double hz = k * rate / n;
            if (hz >= lowHz && hz < highHz)
                power += static_cast<double> (x[static_cast<size_t> (k)]) * x[static_cast<size_t> (k)];
        }
    }
    return 10.0 * std::log10 (power + 1e-30);
}
} // namespace ampmeasures
