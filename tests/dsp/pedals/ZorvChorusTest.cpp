// The bucket-brigade chorus: at depth 0 a fixed delay of 256 stages at 130 kHz, swept by depth
// over the clock's range (twice as far in chorus mode), vibrato without the dry signal, and the
// dry path alone at its level at intensity 0.
#include "dsp/pedals/PedalZorvChorus.h"

#include "PedalPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using grisal::dsp::PedalZorvChorus;

constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr double pi = 3.14159265358979323846;

struct Chorus
{
    Chorus (float intensity, float depth, bool vibrato, float rateKnob = 0.0f)
    {
        pedal.prepare (rate, block);
        auto& t = pedal.target;
        t.level = 1.0f;
        t.intensity = intensity;
        t.depth = depth;
        t.rate = rateKnob;
        t.vibrato = vibrato ? 1.0f : 0.0f;
        t.highSensitivity = 1.0f;
        t.dryGain = t.wetGain = 1.0f;
        t.correlation = -0.2f;
        pedal.smoothed = t;
        pedal.snap = false;
        pedal.playing = true;
        // Straight in: the frame's fade-in would otherwise blend in the untouched input.
        juce::AudioBuffer<float> silence (2, block);
        for (int i = 0; i < 40; ++i)
        {
            silence.clear();
            pedal.process (silence);
        }
    }

    std::vector<float> play (const std::vector<float>& input) { return pedaltest::playThrough (pedal, input, block); }

    PedalZorvChorus pedal;
};

std::vector<float> sine (double hz, int frames, double amplitude = 0.05)
{
    std::vector<float> x (static_cast<size_t> (frames));
    for (int i = 0; i < frames; ++i)
        x[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * pi * hz * i / rate));
    return x;
}

// The phase of y against the test tone over each whole period of it (period samples long).
std::vector<double> phases (const std::vector<float>& y, double hz, int period)
{
    std::vector<double> result;
    for (size_t start = 0; start + static_cast<size_t> (period) <= y.size(); start += static_cast<size_t> (period))
    {
        std::complex<double> sum;
        for (int i = 0; i < period; ++i)
        {
            const auto n = start + static_cast<size_t> (i);
            sum += static_cast<double> (y[n]) * std::polar (1.0, -2.0 * pi * hz * static_cast<double> (n) / rate);
        }
        result.push_back (std::arg (sum));
    }
    return result;
}

// The delay of `delayed` behind `reference` in seconds, per period of the tone, unwrapped.
std::vector<double> delays (const std::vector<float>& delayed, const std::vector<float>& reference, double hz,
                            int period)
{
    const auto a = phases (delayed, hz, period), b = phases (reference, hz, period);
    std::vector<double> result;
    double previous = 0.0, turns = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
    {
        double phase = b[k] - a[k];
        phase = std::remainder (phase, 2.0 * pi);
        if (k > 0)
            turns += std::round ((previous - phase) / (2.0 * pi));
        previous = phase;
        result.push_back ((phase + 2.0 * pi * turns) / (2.0 * pi * hz));
    }
    return result;
}

// The analogue filters' delay at low frequencies, a1 / a0 - b1 / b0 of each polynomial pair.
constexpr double filterDelay = (7.3625e-05 - 4.675e-05 / 0.3125) + 0.000131036;

TEST (ZorvChorus, DepthZeroIsAFixedDelayOf256StagesAt130Kilohertz)
{
    // The wet path against the dry one at 100 Hz, where the filters' delay is their DC value.
    const auto input = sine (100.0, static_cast<int> (rate));
    Chorus vibrato (1.0f, 0.0f, true, 1.0f), dry (0.0f, 0.0f, true, 1.0f);
    const auto wet = vibrato.play (input), reference = dry.play (input);
    const auto delay = delays (wet, reference, 100.0, 480);
    for (size_t k = 10; k < delay.size(); ++k)
        ASSERT_NEAR (delay[k], 256.0 / 130000.0 + filterDelay, 2e-6) << k;
}

TEST (ZorvChorus, DepthSweepsTheClockOverItsRange)
{
    // 256 stages clocked at 130 kHz +- 70 kHz; the chorus sweeps twice as far from the rest delay.
    const double longest = 256.0 / 60000.0, shortest = 256.0 / 200000.0;
    struct Case
    {
        bool vibrato;
        double expectedSpan;
    };
    for (const auto& c : { Case { true, longest - shortest }, Case { false, 2.0 * (longest - shortest) } })
    {
        SCOPED_TRACE (c.vibrato ? "vibrato" : "chorus");
        // Three seconds of the slowest sweep (0.42 Hz chorus, 3.08 Hz vibrato) at 2 kHz.
        const auto input = sine (2000.0, static_cast<int> (3.0 * rate));
        Chorus swept (1.0f, 1.0f, c.vibrato), dry (0.0f, 1.0f, c.vibrato);
        auto wet = swept.play (input);
        const auto reference = dry.play (input);
        if (! c.vibrato)
        {
            // The chorus blends in half of the dry path: take it out again. Its share c and the
            // normalisation are the blend's: c = s = 0.5 at full intensity.
            const double share = 0.5 / std::sqrt (2.0 * -0.2 * 0.25 + 0.5);
            for (size_t i = 0; i < wet.size(); ++i)
                wet[i] = static_cast<float> ((wet[i] - share * reference[i]) / share);
        }
        const auto delay = delays (wet, reference, 2000.0, 24);
        const auto [low, high] = std::minmax_element (delay.begin() + 100, delay.end());
        EXPECT_NEAR (*high - *low, c.expectedSpan, 0.02 * c.expectedSpan);
    }
}

TEST (ZorvChorus, VibratoRemovesTheDrySignalAndIntensityZeroKeepsOnlyIt)
{
    std::vector<float> impulse (static_cast<size_t> (rate / 10), 0.0f);
    impulse[100] = 0.1f;
    Chorus vibrato (1.0f, 0.0f, true), dry (0.0f, 0.0f, false), chorus (1.0f, 0.0f, false);
    const auto wet = vibrato.play (impulse), plain = dry.play (impulse), mixed = chorus.play (impulse);

    // Nothing until the line gives the impulse back, 256 / 130000 s later (less two samples of
    // the cubic read).
    const auto wetStart = 100 + static_cast<size_t> (256.0 / 130000.0 * rate) - 2;
    double before = 0.0, after = 0.0;
    for (size_t i = 0; i < impulse.size(); ++i)
        (i < wetStart ? before : after) += std::abs (wet[i]);
    EXPECT_EQ (before, 0.0);
    EXPECT_GT (after, 0.01);

    // Intensity 0: the line is unheard, whatever it holds and however it is swept. In chorus mode
    // the dry share stays.
    Chorus sweptDry (0.0f, 1.0f, false, 1.0f);
    const auto sweptPlain = sweptDry.play (impulse);
    double mixedEarly = 0.0;
    for (size_t i = 0; i < impulse.size(); ++i)
    {
        ASSERT_EQ (sweptPlain[i], plain[i]) << i;
        if (i < wetStart)
            mixedEarly += std::abs (mixed[i]);
    }
    EXPECT_GT (mixedEarly, 0.01);
}

TEST (ZorvChorus, IntensityZeroPlaysTheDryPathAtTheLevel)
{
    for (const float level : { 1.0f, 0.5f })
    {
        const auto input = sine (1000.0, static_cast<int> (rate / 2));
        Chorus dry (0.0f, 1.0f, false);
        dry.pedal.target.level = dry.pedal.smoothed.level = level;
        const auto output = dry.play (input);
        double in = 0.0, out = 0.0;
        for (size_t i = input.size() / 2; i < input.size(); ++i)
        {
            in += static_cast<double> (input[i]) * input[i];
            out += static_cast<double> (output[i]) * output[i];
        }
        EXPECT_NEAR (std::sqrt (out / in), level, 0.002 * level);
    }
}
} // namespace
