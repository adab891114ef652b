// The frame around every pedal's circuit: fades against the dry signal, the full-on path without
// a dry copy, the channels it touches, the delay it adds, the mix, the ceiling and recovery from
// values that are not finite.
#include "dsp/pedals/PedalBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using grisal::dsp::PedalBase;

constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr double pi = 3.14159265358979323846;

// A circuit that only scales what it is given.
struct ScalingPedal : PedalBase
{
    explicit ScalingPedal (float scale, int order = 2, bool linear = false) : scale (scale)
    {
        linearFades = linear;
        prepareBase (rate, block, order);
        reset();
    }

    void processCore (juce::dsp::AudioBlock<float>& b, int numSamples, int numChannels) noexcept override
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.getChannelPointer (static_cast<size_t> (ch))[i] *= scale;
    }

    float scale;
};

juce::AudioBuffer<float> constant (float value, int channels = 2, int n = block)
{
    juce::AudioBuffer<float> buffer (channels, n);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, n);
    return buffer;
}

// With a silent circuit the output is the dry signal times (1 - fade), so it shows the fade.
TEST (PedalFrame, FadesInAndOutAgainstTheDrySignal)
{
    struct Case
    {
        const char* what;
        bool linear;
        int length; // samples until the fade has settled
    };
    // One-pole: exp(-1 / (8 ms x rate)) per sample, settled once within 1e-5. Linear: 8 ms.
    const double coefficient = std::exp (-1.0 / (0.008 * rate));
    const int onePoleLength = static_cast<int> (std::ceil (std::log (1e-5) / std::log (coefficient)));
    const Case cases[] { { "one-pole", false, onePoleLength }, { "linear", true, 384 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScalingPedal pedal (0.0f, 2, c.linear);
        const auto fadeAt = [&] (int k, bool on)
        {
            const double moved = c.linear ? std::min (1.0, (k + 1) / 384.0) : 1.0 - std::pow (coefficient, k + 1);
            return on ? moved : 1.0 - moved;
        };

        for (const bool on : { true, false })
        {
            pedal.playing = on;
            for (int done = 0; done < c.length + 2 * block; done += block)
            {
                auto buffer = constant (0.5f);
                pedal.process (buffer);
                for (int i = 0; i < block; ++i)
                {
                    const int k = done + i;
                    // Once settled, nothing of the dry signal is left (or nothing else).
                    if (k + 1 > c.length)
                    {
                        ASSERT_EQ (buffer.getSample (0, i), on ? 0.0f : 0.5f) << (on ? "on " : "off ") << k;
                    }
                    const float expected =
                        k + 1 < c.length ? 0.5f * static_cast<float> (1.0 - fadeAt (k, on)) : (on ? 0.0f : 0.5f);
                    ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-5f) << (on ? "on " : "off ") << k;
                    ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
                }
            }
        }
        // Faded out, the frame leaves the buffer alone.
        auto buffer = constant (0.3f);
        pedal.process (buffer);
        EXPECT_EQ (buffer.getSample (0, block - 1), 0.3f);
    }
}

TEST (PedalFrame, ALinearFadeTurnedAroundRestartsFromWhereItIs)
{
    ScalingPedal pedal (0.0f, 0, true);
    pedal.playing = true;
    auto buffer = constant (1.0f, 1, 96);
    pedal.process (buffer); // a quarter of the way in
    pedal.playing = false;
    buffer = constant (1.0f, 1, 384);
    pedal.process (buffer);
    // From 0.25 back to 0 over 384 samples.
    EXPECT_NEAR (buffer.getSample (0, 0), 1.0f - 0.25f * (1.0f - 1.0f / 384.0f), 1e-5f);
    EXPECT_NEAR (buffer.getSample (0, 191), 1.0f - 0.125f, 1e-5f);
    EXPECT_EQ (buffer.getSample (0, 383), 1.0f);
}

// Fully on and fully wet, a playing pedal is its circuit alone: a small 2 kHz tone through a
// unity circuit comes out delayed by the oversampler and by nothing else (one sample off would
// leave a quarter of the tone).
TEST (PedalFrame, DelaysOnlyByTheOversampler)
{
    for (const int order : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (order);
        ScalingPedal pedal (1.0f, order);
        pedal.playing = true;
        const double latency = pedal.latencyInSamples();
        if (order == 0)
        {
            EXPECT_EQ (latency, 0.0);
        }
        const double w = 2.0 * pi * 2000.0 / rate;
        double worst = 0.0;
        for (int done = 0; done < 48000; done += block)
        {
            juce::AudioBuffer<float> buffer (1, block);
            for (int i = 0; i < block; ++i)
                buffer.setSample (0, i, static_cast<float> (0.05 * std::sin (w * (done + i))));
            pedal.process (buffer);
            if (done >= 24000)
                for (int i = 0; i < block; ++i)
                    worst = std::max (worst,
                                      std::abs (buffer.getSample (0, i) - 0.05 * std::sin (w * (done + i - latency))));
        }
        // The 15 Hz high-pass and the DC blocker turn the phase at 2 kHz by about a hundredth.
        EXPECT_LT (worst, 0.05 * 0.02);
    }
}

TEST (PedalFrame, PlaysAtMostTwoChannels)
{
    ScalingPedal pedal (0.5f);
    pedal.playing = true;
    auto four = constant (0.25f, 4);
    for (int span = 0; span < 40; ++span)
    {
        four = constant (0.25f, 4);
        pedal.process (four);
    }
    EXPECT_NE (four.getSample (0, block - 1), 0.25f);
    EXPECT_EQ (four.getSample (0, block - 1), four.getSample (1, block - 1));
    for (const int ch : { 2, 3 })
        for (int i = 0; i < block; ++i)
            ASSERT_EQ (four.getSample (ch, i), 0.25f);

    // A mono buffer plays its one channel.
    ScalingPedal mono (0.5f);
    mono.playing = true;
    auto one = constant (0.25f, 1);
    mono.process (one);
    EXPECT_NE (one.getSample (0, block - 1), 0.25f);
}

// The mix glides the circuit against the up-sampled input; the level scales the circuit only.
TEST (PedalFrame, MixAndLevelSettleOnTheirTargets)
{
    struct Case
    {
        float circuit, mix, level, expected;
    };
    // Out: circuit x level x mix + (1 - mix).
    const Case cases[] {
        { 0.0f, 0.25f, 1.0f, 0.75f },
        { 1.0f, 0.0f, 4.0f, 1.0f },
        { 1.0f, 1.0f, 0.5f, 0.5f },
        { 1.0f, 0.5f, 0.5f, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.circuit << " " << c.mix << " " << c.level);
        ScalingPedal pedal (c.circuit);
        pedal.playing = true;
        pedal.mixTarget = c.mix;
        pedal.levelTarget = c.level;
        double sumIn = 0.0, sumOut = 0.0;
        for (int done = 0; done < 48000; done += block)
        {
            juce::AudioBuffer<float> buffer (1, block);
            for (int i = 0; i < block; ++i)
                buffer.setSample (0, i, static_cast<float> (0.05 * std::sin (2.0 * pi * 500.0 * (done + i) / rate)));
            const float inRms = buffer.getRMSLevel (0, 0, block);
            pedal.process (buffer);
            if (done >= 24000)
            {
                sumIn += inRms * inRms;
                sumOut += buffer.getRMSLevel (0, 0, block) * buffer.getRMSLevel (0, 0, block);
            }
        }
        EXPECT_NEAR (std::sqrt (sumOut / sumIn), c.expected, 0.01);
    }
}

TEST (PedalFrame, CeilingHoldsTheCircuitNearItsLimit)
{
    for (const float ceiling : { 1.0f, 1.41f, 4.0f })
    {
        SCOPED_TRACE (ceiling);
        // A full-scale value of 10 comes out at about T.
        const float y = 10.0f * ceiling;
        EXPECT_NEAR (y / std::pow (1.0f + std::pow (y / ceiling, 4.0f), 0.25f), ceiling, 1e-4f * ceiling);

        // Without oversampling the frame's output is the ceiling's; a down-sampler would add its
        // own ringing to the squared-off wave.
        ScalingPedal pedal (100.0f, 0);
        pedal.ceiling = ceiling;
        pedal.playing = true;
        float peak = 0.0f;
        for (int done = 0; done < 24000; done += block)
        {
            juce::AudioBuffer<float> buffer (2, block);
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, static_cast<float> (std::sin (2.0 * pi * 220.0 * (done + i) / rate)));
            pedal.process (buffer);
            peak = std::max (peak, buffer.getMagnitude (0, block));
        }
        EXPECT_GT (peak, 0.99f * ceiling);
        // Reaching it, but for the rounding of the float arithmetic.
        EXPECT_LE (peak, ceiling * 1.000001f);
    }
}

// A value that is not finite inside a circuit would stay in its states for ever: the span is
// silenced, the states start again and the pedal fades back in.
TEST (PedalFrame, RecoversFromAValueThatIsNotFinite)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        ScalingPedal pedal (1.0f);
        pedal.playing = true;
        auto buffer = constant (0.2f);
        pedal.process (buffer);
        const auto resets = pedal.resetCount;

        buffer = constant (0.2f);
        buffer.setSample (0, 10, bad);
        pedal.process (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        EXPECT_EQ (pedal.resetCount, resets + 1);

        for (int span = 0; span < 20; ++span)
        {
            buffer = constant (0.2f);
            pedal.process (buffer);
        }
        for (int i = 0; i < block; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
        EXPECT_GT (buffer.getMagnitude (0, block), 0.0f);
    }
}

// The frame's buffers hold the prepared block size; a longer span plays in pieces of it, the
// same as the host giving the pieces one by one.
TEST (PedalFrame, ASpanLongerThanPreparedPlaysInPieces)
{
    ScalingPedal whole (0.7f), pieces (0.7f);
    whole.playing = pieces.playing = true;
    juce::AudioBuffer<float> one (2, 300);
    for (int i = 0; i < 300; ++i)
        for (int ch = 0; ch < 2; ++ch)
            one.setSample (ch, i, static_cast<float> (0.3 * std::sin (0.05 * i + ch)));
    auto split = one;
    whole.process (one);
    for (const auto& [start, length] : { std::pair { 0, 128 }, std::pair { 128, 128 }, std::pair { 256, 44 } })
    {
        juce::AudioBuffer<float> piece (split.getArrayOfWritePointers(), 2, start, length);
        pieces.process (piece);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (one.getSample (ch, i), split.getSample (ch, i)) << i;
}

TEST (PedalFrame, ResetMakesTheNextSpanFadeInFromTheDrySignal)
{
    ScalingPedal pedal (0.0f);
    pedal.playing = true;
    for (int span = 0; span < 50; ++span)
    {
        auto buffer = constant (0.5f);
        pedal.process (buffer);
    }
    pedal.reset();
    auto buffer = constant (0.5f);
    pedal.process (buffer);
    EXPECT_NEAR (buffer.getSample (0, 0), 0.5f * std::exp (-1.0f / (0.008f * 48000.0f)), 1e-6f);
}
} // namespace
