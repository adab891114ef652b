/*
 * Tests PeriodicCore by reading and writing its members directly, a level below the Voice tests,
 * which judge the sound. Every case builds a fresh core and calls prepare before anything else, so
 * no state carries over from one case to the next. After that a test compares the derived fields,
 * sets ratio and sampleCount by hand ahead of markAttack, or feeds step sample by sample and looks
 * at locked and period.
 */
#include "PitchSignals.h"

#include "pitch/PeriodicCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using dunmor::pitch::detail::PeriodicCore;

TEST (PeriodicCore, PreparationDerivesItsSizesFromTheRate)
{
    struct Case
    {
        double rate;
        int channels;
        double expectedRate;
        int expectedChannels;
        std::uint64_t ringSize;
        int decimation, minLag, maxLag, hop, crossfade;
    };
    // The rows fit lags from 2 ms, rounded up, to 60 ms, rounded down, at the decimated rate, and
    // a crossfade of 2 ms at the full rate. For 44100, 44100 / 11 is about 4009 Hz: 8.02 gives 9,
    // 240.5 gives 240, and 88.2 gives 88.
    const Case cases[] {
        { 44100.0, 1, 44100.0, 1, 8192, 11, 9, 240, 64, 88 },
        { 48000.0, 2, 48000.0, 2, 8192, 12, 8, 240, 64, 96 },
        { 96000.0, 2, 96000.0, 2, 16384, 24, 8, 240, 64, 192 },
        { 192000.0, 2, 192000.0, 2, 32768, 48, 8, 240, 64, 384 },
        { 22050.0, 1, 22050.0, 1, 4096, 6, 8, 220, 59, 44 },
        // Out of range: as 8 kHz and two channels.
        { 4000.0, 3, 8000.0, 2, 2048, 2, 8, 240, 64, 16 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        PeriodicCore core;
        core.prepare (c.rate, c.channels);
        EXPECT_TRUE (core.prepared);
        EXPECT_EQ (core.sampleRate, c.expectedRate);
        EXPECT_EQ (core.channels, c.expectedChannels);
        EXPECT_EQ (core.ringMask + 1, c.ringSize);
        EXPECT_EQ (core.ring0.size(), c.ringSize);
        // The second ring has the full size even when one channel is prepared.
        EXPECT_EQ (core.ring1.size(), c.ringSize);
        EXPECT_EQ (core.decimation, c.decimation);
        EXPECT_EQ (core.minLag, c.minLag);
        EXPECT_EQ (core.maxLag, c.maxLag);
        EXPECT_EQ (core.hop, c.hop);
        EXPECT_EQ (core.crossfadeLength, c.crossfade);
        EXPECT_EQ (core.guard, c.crossfade + 4);
        // At 48 kHz this is 1152 samples; with the guard of 100 it makes the 1252 samples of delay
        // that the Voice test expects at 0 semitones.
        EXPECT_DOUBLE_EQ (core.defaultPeriod, 0.024 * c.expectedRate);
        EXPECT_EQ (core.period, core.defaultPeriod);
        EXPECT_TRUE (core.headsPending);

        // The splice fade rises from 0 and never reaches 1.
        ASSERT_EQ (core.crossfadeCurve.size(), static_cast<size_t> (c.crossfade));
        // The ASSERT on the size leaves the test on a mismatch, so front() never meets an empty
        // curve.
        EXPECT_EQ (core.crossfadeCurve.front(), 0.0f);
        for (size_t i = 1; i < core.crossfadeCurve.size(); ++i)
        {
            ASSERT_GT (core.crossfadeCurve[i], core.crossfadeCurve[i - 1]);
            ASSERT_LT (core.crossfadeCurve[i], 1.0f);
        }
    }

    // NaN needs its own case because it compares false with everything, so a plain "rate <= 0"
    // would let it through.
    for (const double bad : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        PeriodicCore core;
        core.prepare (bad, 1);
        EXPECT_FALSE (core.prepared) << bad;
    }
}

TEST (PeriodicCore, RatiosAreTheNearestDoubles)
{
    PeriodicCore core;
    core.prepare (48000.0, 1);
    // The index is semitones + 12: entry 0 is an octave down, 12 is unison and 19 is 7 semitones
    // up.
    EXPECT_EQ (core.ratioTable[0], 0.5);
    EXPECT_EQ (core.ratioTable[12], 1.0);
    EXPECT_EQ (core.ratioTable[13], 1.0594630943592953);
    EXPECT_EQ (core.ratioTable[19], 1.4983070768766815);
    EXPECT_EQ (core.ratioTable[24], 2.0);
}

// Marks stand 20 ms apart; at ratio 1 none asks for a splice, and shifting up the first after a
// clear does not either.
TEST (PeriodicCore, AttackMarksAskForSplicesOnlyWhereTheyHelp)
{
    struct Case
    {
        double ratio;
        bool firstAsks, secondAsks;
    };
    for (const auto c : { Case { 1.0, false, false }, Case { 2.0, false, true }, Case { 0.5, true, true } })
    {
        SCOPED_TRACE (c.ratio);
        PeriodicCore core;
        core.prepare (48000.0, 1);
        core.ratio = c.ratio;
        core.sampleCount = 10000;
        // The argument counts back from sampleCount, so the mark lands at 10000 - 100 = 9900.
        core.markAttack (100);
        EXPECT_EQ (core.markCount, 1u);
        EXPECT_EQ (core.lastMarkPosition, 9900u);
        EXPECT_EQ (core.spliceRequest, c.firstAsks);
        // Cleared by hand, or at ratio 0.5 the first mark's request would still stand and satisfy
        // the check on the second.
        core.spliceRequest = false;

        core.sampleCount = 9900 + 959;
        core.markAttack (0);
        EXPECT_EQ (core.markCount, 1u) << "less than 20 ms after the first";

        // 960 samples are 20 ms at 48 kHz, counted from the first mark's position, not from the
        // 10000 at which it was reported.
        core.sampleCount = 9900 + 960;
        core.markAttack (0);
        EXPECT_EQ (core.markCount, 2u);
        EXPECT_EQ (core.spliceRequest, c.secondAsks);
    }
}

// A steady tone locks the tracked period, a whole number of the tone's periods (what a splice may
// jump without breaking the waveform); silence keeps the default.
TEST (PeriodicCore, TracksTheFundamentalPeriod)
{
    constexpr double rate = 48000.0;
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        PeriodicCore core;
        core.prepare (rate, channels);
        for (int i = 0; i < 24000; ++i)
            core.step ({}, 7);
        EXPECT_FALSE (core.locked);
        EXPECT_EQ (core.period, core.defaultPeriod);

        const auto tone = pitchtest::sine (146.83, rate, 24000);
        for (const float x : tone)
            core.step ({ x, 0.5f * x }, 7);
        EXPECT_TRUE (core.locked);
        // One period is about 326.9 samples. A lock at 653.8 rounds to 2 periods and is divided
        // back to 326.9, while anything under half a period rounds to 0 and fails.
        const double periods = std::round (core.period / (rate / 146.83));
        EXPECT_GE (periods, 1.0);
        EXPECT_NEAR (core.period / periods, rate / 146.83, 0.02);
    }
}
} // namespace
