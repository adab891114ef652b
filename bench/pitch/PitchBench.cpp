// Real-time factors (seconds of audio per second of CPU) of the pitch engine: one stereo
// transposer playing a shift, one voice of the octave pedal, and one call of the tuner's pitch
// detector, which runs once per 20 ms of audio.
#include "pitch/PitchDetector.h"
#include "pitch/Transpose.h"
#include "pitch/Voice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 128;
constexpr double pi = 3.14159265358979323846;

// A plucked 110 Hz string, re-plucked every second, so that attacks and tracking both cost.
std::vector<float> pluckedString (double rate)
{
    std::vector<float> x (static_cast<size_t> (rate));
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = static_cast<double> (i) / rate;
        double v = 0.0;
        for (int h = 1; h <= 8; ++h)
            v += 0.4 / h * std::exp (-t * (2.0 + h)) * std::sin (2.0 * pi * h * 110.0 * t);
        x[i] = static_cast<float> (v);
    }
    return x;
}

template <typename Shifter> void play (benchmark::State& state, Shifter& shifter, int channels, double rate)
{
    const auto source = pluckedString (rate);
    std::vector<float> left (blockSize), right (blockSize);
    float* block[] { left.data(), right.data() };
    size_t position = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            left[static_cast<size_t> (i)] = right[static_cast<size_t> (i)] =
                source[(position + static_cast<size_t> (i)) % source.size()];
        position = (position + blockSize) % source.size();
        shifter.process (block, channels, blockSize);
        benchmark::DoNotOptimize (left.data());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / rate, benchmark::Counter::kIsRate);
}

void stereoTransposer (benchmark::State& state, double rate)
{
    dunmor::pitch::Transpose transpose;
    transpose.setEnabled (true);
    transpose.setSemitones (7);
    transpose.prepare (rate, blockSize, 2);
    play (state, transpose, 2, rate);
}

void monoVoice (benchmark::State& state, double rate)
{
    dunmor::pitch::Voice voice;
    voice.prepare (rate, blockSize, 1);
    voice.setSemitones (-12);
    play (state, voice, 1, rate);
}

// The tuner's settings at a 48 kHz host: analysis at 12 kHz, lags 12 … 315, a 720-sample window.
void tunerCall (benchmark::State& state)
{
    const dunmor::pitch::PitchSearch search { 12000.0, 12, 315 };
    std::vector<float> window (720);
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float> (0.3 * std::sin (2.0 * pi * 110.0 * static_cast<double> (i) / 12000.0));
    std::vector<float> work (317);
    for (auto _ : state)
        benchmark::DoNotOptimize (dunmor::pitch::detectPitchMpm (window.data(), 720, search, work.data(), 317));
    // Each call covers one 20 ms hop of audio.
    state.counters["realtime_factor"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * 0.02, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (stereoTransposer, 48k, 48000.0);
BENCHMARK_CAPTURE (stereoTransposer, 192k, 192000.0);
BENCHMARK_CAPTURE (monoVoice, 48k, 48000.0);
BENCHMARK (tunerCall);
