// The Ziv Irod's circuit model: its analogue stages at the knob settings worked out by hand, its
// gain legs, the 25 ms knob ramps, and a clipping input at the ends of every knob.
#include "dsp/pedals/PedalZivIrod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
using grisal::dsp::PedalZivIrod;
using Coefficients = grisal::dsp::DoubleBiquadCoefficients;

constexpr double rate = 48000.0;
constexpr double oversampled = 4.0 * rate;

double dcGain (const Coefficients& c)
{
    return (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2);
}

// At the oversampled Nyquist frequency, where the bilinear transform puts s = infinity.
double nyquistGain (const Coefficients& c)
{
    return (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2);
}

double magnitudeAt (const Coefficients& c, double hz)
{
    const auto z = std::polar (1.0, -2.0 * 3.141592653589793 * hz / oversampled);
    return std::abs ((c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z));
}

TEST (ZivIrod, StagesHaveTheCircuitsGains)
{
    struct Case
    {
        double knob, gainStageDc, trebleHigh;
    };
    const Case cases[] { { 0.0, 4.607, -0.467 }, { 0.5, 7.299, -1.687 }, { 1.0, 25.82, -9.746 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        const auto stages = PedalZivIrod::designStages (c.knob, c.knob, c.knob, oversampled);
        EXPECT_NEAR (dcGain (stages.gain), c.gainStageDc, 0.001 * c.gainStageDc);
        EXPECT_NEAR (dcGain (stages.treble), -1.0, 1e-9);
        EXPECT_NEAR (nyquistGain (stages.treble), c.trebleHigh, 0.001 * std::abs (c.trebleHigh));
        EXPECT_NEAR (nyquistGain (stages.output), 0.047 * c.knob / 0.049632, 1e-9);
        EXPECT_NEAR (dcGain (stages.output), 0.0, 1e-12);

        // Knob-independent: the input coupling (corner 1 / (2 pi 0.101 s), about 1.58 Hz) and the
        // summing amplifier's transimpedance.
        EXPECT_NEAR (dcGain (stages.input), 0.0, 1e-12);
        EXPECT_NEAR (nyquistGain (stages.input), 0.1 / 0.101, 1e-9);
        EXPECT_NEAR (magnitudeAt (stages.input, 1.0 / (2.0 * 3.141592653589793 * 0.101)), 0.1 / 0.101 / std::sqrt (2.0),
                     1e-4);
        EXPECT_NEAR (dcGain (stages.summing), 392000.0, 1e-6);
    }
}

TEST (ZivIrod, GainPotentiometerLegs)
{
    struct Case
    {
        double knob, first, second;
    };
    const Case cases[] { { 0.0, 1.0, 100000.0 }, { 1.0, 100000.0, 1.0 }, { 0.25, 25000.0, 75000.0 } };
    for (const auto& c : cases)
    {
        const auto legs = PedalZivIrod::gainLegs (c.knob);
        EXPECT_NEAR (legs.first, c.first, 1e-9);
        EXPECT_NEAR (legs.second, c.second, 1e-9);
    }
}

struct Pedal
{
    explicit Pedal (double sampleRate, int block = 64) : sampleRate (sampleRate), block (block)
    {
        pedal.setParams (0.5f, 0.5f, 0.5f);
        pedal.prepare (sampleRate, block);
        pedal.playing = true;
    }

    // Base-rate samples of `signal` (of the time in seconds since the call), in blocks.
    template <typename Signal> float play (int samples, Signal&& signal, int channels = 2)
    {
        const juce::ScopedNoDenormals noDenormals;
        float peak = 0.0f;
        juce::AudioBuffer<float> buffer (channels, block);
        for (int done = 0; done < samples; done += block)
        {
            const int n = std::min (block, samples - done);
            juce::AudioBuffer<float> span (buffer.getArrayOfWritePointers(), channels, n);
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < channels; ++ch)
                    span.setSample (ch, i, static_cast<float> (signal ((done + i) / sampleRate)));
            pedal.process (span);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float y = span.getSample (ch, i);
                    peak = std::isfinite (y) ? std::max (peak, std::abs (y)) : std::numeric_limits<float>::infinity();
                }
        }
        return peak;
    }

    // A 220 Hz sine.
    float play (int samples, float amplitude)
    {
        return play (samples,
                     [amplitude] (double t) { return amplitude * std::sin (2.0 * 3.141592653589793 * 220.0 * t); });
    }

    double sampleRate;
    int block;
    PedalZivIrod pedal;
};

TEST (ZivIrod, KnobsRampLinearlyOver25Milliseconds)
{
    // One update every 32 oversampled samples, the first on the first sample: the last of L
    // updates lands (L - 1) x 32 oversampled samples after the change.
    struct Case
    {
        double rate;
        int updates;
    };
    for (const auto& c : { Case { 48000.0, 150 }, Case { 44100.0, 137 } })
    {
        SCOPED_TRACE (c.rate);
        Pedal p (c.rate);
        p.play (256, 0.1f);
        ASSERT_FALSE (p.pedal.rampsMoving());

        p.pedal.setParams (1.0f, 0.0f, 0.9f);
        const int lastUpdate = (c.updates - 1) * 32 / 4; // base-rate samples
        p.play (lastUpdate, 0.1f);
        const auto moving = p.pedal.rampedKnobs();
        EXPECT_TRUE (p.pedal.rampsMoving());
        EXPECT_NEAR (moving.gain, 0.5 + 0.5 * (c.updates - 1) / c.updates, 1e-9);
        EXPECT_NEAR (moving.treble, 0.5 - 0.5 * (c.updates - 1) / c.updates, 1e-9);

        // The same values again leave the ramp alone.
        p.pedal.setParams (1.0f, 0.0f, 0.9f);
        EXPECT_EQ (p.pedal.rampedKnobs().gain, moving.gain);
        EXPECT_EQ (p.pedal.mixTarget, 1.0f);
        EXPECT_EQ (p.pedal.levelTarget, 1.0f);

        p.play (1, 0.1f);
        EXPECT_FALSE (p.pedal.rampsMoving());
        EXPECT_EQ (p.pedal.rampedKnobs().gain, 1.0);
        EXPECT_EQ (p.pedal.rampedKnobs().output, static_cast<double> (0.9f));
        EXPECT_NEAR (p.pedal.appliedGainLegs().first, 100000.0, 1e-6);
        EXPECT_NEAR (p.pedal.appliedGainLegs().second, 1.0, 1e-9);
    }
}

TEST (ZivIrod, AnyLevelAtTheEndsOfEveryKnobStaysFiniteAndBounded)
{
    for (const float g : { 0.0f, 1.0f })
        for (const float t : { 0.0f, 1.0f })
            for (const float o : { 0.0f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << "gain " << g << " treble " << t << " output " << o);
                Pedal p (rate);
                p.pedal.setParams (g, t, o);
                p.pedal.reset();
                // Past the linear fade-in, which blends in the input.
                ASSERT_EQ (p.play (512, 0.0f), 0.0f) << "silence in, silence out";

                // From -40 dBFS up to +12 dBFS while the pitch glides from 60 Hz to 5 kHz.
                const float peak = p.play (static_cast<int> (rate),
                                           [] (double t)
                                           {
                                               const double level = std::pow (10.0, (-40.0 + 52.0 * t) / 20.0);
                                               return level
                                                      * std::sin (2.0 * 3.141592653589793 * 60.0
                                                                  * (std::pow (83.3, t) - 1.0) / std::log (83.3));
                                           });
                ASSERT_TRUE (std::isfinite (peak));
                // The soft ceiling, and the down-sampler's ringing on top: at full treble a squared-off
                // tone of a few kilohertz rings by up to a fifth.
                EXPECT_LT (peak, 1.25f * PedalZivIrod::outputCeiling);
                if (o == 0.0f)
                {
                    EXPECT_EQ (peak, 0.0f) << "output 0 silences the pedal";
                }
            }
}
} // namespace
