#include "core/NamRateIsland.h"

#include "neural/dsp.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The engine's base model passes its input through: a rate island around it is a pure delay.
struct PassThroughModel : neural::DSP
{
    explicit PassThroughModel (int maxBlock) : neural::DSP (1, 1, 48000.0) { SetMaxBufferSize (maxBlock); }
};

std::vector<float> runThrough (NamRateIsland& island, neural::DSP& model, std::vector<float> signal, int span)
{
    for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (span))
    {
        const auto n = std::min (static_cast<size_t> (span), signal.size() - start);
        island.process (model, signal.data() + start, static_cast<int> (n));
    }
    return signal;
}

// Position of the largest magnitude, refined by a parabola through its neighbours.
double peakPosition (const std::vector<float>& x)
{
    const auto it =
        std::max_element (x.begin(), x.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
    const auto i = static_cast<size_t> (it - x.begin());
    if (i == 0 || i + 1 >= x.size())
        return static_cast<double> (i);
    const double a = x[i - 1], b = x[i], c = x[i + 1];
    const double d = a - 2.0 * b + c;
    return static_cast<double> (i) + (d != 0.0 ? 0.5 * (a - c) / d : 0.0);
}
} // namespace

TEST (NamRateIsland, ConfigurationAndLatencyPerHostRate)
{
    struct Case
    {
        double rate;
        int block;
        bool resampling;
        int priming;
        int latency;
    };
    const Case cases[] {
        { 48000.0, 512, false, 16, 0 },
        { 48000.4, 512, false, 16, 0 },
        { 0.0, 512, false, 16, 0 },
        // Just above the model rate the priming covers the output side's margin (see the delay test).
        { 48000.6, 512, true, 18, 22 },
        { 50000.0, 128, true, 18, 23 },
        { 44100.0, 512, true, 21, 23 },
        { 96000.0, 512, true, 16, 36 },
        { 88200.0, 128, true, 16, 33 },
        { 192000.0, 512, true, 16, 68 },
        { 22050.0, 512, true, 30, 18 },
        { 8000.0, 64, true, 60, 14 },
    };
    for (const auto& c : cases)
    {
        NamRateIsland island;
        island.prepare (c.rate, 48000.0, c.block);
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (island.isResampling(), c.resampling);
        EXPECT_EQ (island.getPriming(), c.priming);
        EXPECT_EQ (island.getLatency(), c.latency);
    }
}

// The true delay includes the interpolators' and anti-alias filters' own delays, which the
// reported latency only approximates (most at high rates, where two filters run at the host
// rate); never reporting more than is real, and never a span late.
TEST (NamRateIsland, ImpulsesArriveAtTheReportedLatency)
{
    struct Case
    {
        double rate;
        double extra; // largest delay beyond the reported latency
    };
    const Case cases[] { { 44100.0, 1.0 }, { 48000.0, 0.0 }, { 48000.6, 1.0 }, { 50000.0, 1.0 },
                         { 52000.0, 1.5 }, { 56000.0, 2.0 }, { 96000.0, 6.0 } };
    for (const auto& c : cases)
        for (const int span : { 128, 100, 37, 7 })
        {
            SCOPED_TRACE (testing::Message() << c.rate << " Hz, span " << span);
            NamRateIsland island;
            island.prepare (c.rate, 48000.0, 128);
            PassThroughModel model (static_cast<int> (std::ceil (128 * 48000.0 / c.rate)));

            // One impulse in the first span, one long after: the delay must not drift either.
            std::vector<float> impulses (8192, 0.0f);
            for (const size_t at : { size_t { 3 }, size_t { 5003 } })
                impulses[at] = 1.0f;
            const auto out = runThrough (island, model, impulses, span);

            for (const size_t at : { size_t { 3 }, size_t { 5003 } })
            {
                const std::vector<float> window (out.begin() + static_cast<long> (at),
                                                 out.begin() + static_cast<long> (at) + 2000);
                const double delay = peakPosition (window);
                EXPECT_GE (delay, island.getLatency() - 0.5);
                EXPECT_LE (delay, island.getLatency() + c.extra);
            }
        }
}

TEST (NamRateIsland, CopiedStateContinuesIdentically)
{
    std::vector<float> noise (1024);
    juce::Random random (7);
    for (auto& x : noise)
        x = random.nextFloat() - 0.5f;

    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        NamRateIsland left, right;
        left.prepare (rate, 48000.0, 128);
        right.prepare (rate, 48000.0, 128);
        PassThroughModel model (160);

        runThrough (left, model, noise, 128);
        ASSERT_TRUE (right.copyStateFrom (left));
        EXPECT_EQ (runThrough (left, model, noise, 128), runThrough (right, model, noise, 128));
    }

    NamRateIsland prepared, otherBlock, notResampling, alsoNotResampling;
    prepared.prepare (44100.0, 48000.0, 128);
    otherBlock.prepare (44100.0, 48000.0, 256);
    notResampling.prepare (48000.0, 48000.0, 128);
    alsoNotResampling.prepare (48000.0, 48000.0, 512);
    EXPECT_FALSE (otherBlock.copyStateFrom (prepared));
    EXPECT_FALSE (notResampling.copyStateFrom (prepared));
    EXPECT_TRUE (alsoNotResampling.copyStateFrom (notResampling));
}

TEST (NamRateIsland, EmptyAndOverlongSpansLeaveTheStreamIntact)
{
    std::vector<float> signal (640);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.05f * static_cast<float> (i));

    NamRateIsland reference, interrupted;
    reference.prepare (44100.0, 48000.0, 64);
    interrupted.prepare (44100.0, 48000.0, 64);
    PassThroughModel model (70);

    const std::vector<float> firstHalf (signal.begin(), signal.begin() + 320);
    const std::vector<float> secondHalf (signal.begin() + 320, signal.end());
    runThrough (reference, model, firstHalf, 64);
    runThrough (interrupted, model, firstHalf, 64);

    // Longer than the input queue holds: silence instead of an overrun, nothing consumed.
    std::vector<float> overlong (1000, 0.5f);
    interrupted.process (model, overlong.data(), static_cast<int> (overlong.size()));
    EXPECT_TRUE (std::all_of (overlong.begin(), overlong.end(), [] (float x) { return x == 0.0f; }));
    float untouched = 0.25f;
    interrupted.process (model, &untouched, 0);
    EXPECT_EQ (untouched, 0.25f);

    EXPECT_EQ (runThrough (interrupted, model, secondHalf, 64), runThrough (reference, model, secondHalf, 64));
}
