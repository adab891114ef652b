// The gate around the board: it opens above the open threshold, holds for 50 ms once the
// envelope falls back, closes below the close threshold with its 110 ms coefficient, keeps its
// state in between, and glides back to exactly unity whenever it is inactive.
#include "dsp/board/BoardGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using grisal::dsp::BoardGate;

constexpr double rate = 48000.0;
constexpr int block = 256;

struct Gate
{
    Gate (float open, float close)
    {
        gate.prepare (rate, block);
        gate.openThreshold = open;
        gate.closeThreshold = close;
        gate.active = true;
    }

    // The gains for a signal of the given level on channel `channel` (the other silent).
    std::vector<float> run (float level, int samples, int channel = 0)
    {
        std::vector<float> gains;
        juce::AudioBuffer<float> span (2, block);
        for (int done = 0; done < samples; done += block)
        {
            const int n = std::min (block, samples - done);
            span.clear();
            juce::FloatVectorOperations::fill (span.getWritePointer (channel), level, n);
            gate.computeGains (span, n);
            gains.insert (gains.end(), gate.gains.begin(), gate.gains.begin() + n);
        }
        return gains;
    }

    BoardGate gate;
};

TEST (BoardGate, PreparationDerivesItsTimes)
{
    BoardGate gate;
    gate.prepare (44100.0, 64);
    EXPECT_EQ (gate.holdLength, 2205);
    EXPECT_EQ (gate.gains.size(), 64u);
    EXPECT_NEAR (gate.gainRelease, std::exp (-1.0 / (0.11 * 44100.0)), 1e-7);
    EXPECT_NEAR (gate.detectorAttack, std::exp (-1.0 / (0.0008 * 44100.0)), 1e-7);
    EXPECT_EQ (gate.smoothedGain, 1.0f);
}

// A burst, then silence: unity for the 50 ms hold after the envelope (40 ms release) falls below
// the open threshold, then closing by the 110 ms coefficient per sample.
TEST (BoardGate, HoldsFiftyMillisecondsBeforeClosing)
{
    Gate g (0.1f, 0.04f);
    EXPECT_EQ (g.run (0.5f, 4800).back(), 1.0f);

    const auto after = g.run (0.0f, 12000);
    const double release = std::exp (-1.0 / (0.04 * rate));
    const int below = static_cast<int> (std::ceil (std::log (0.1 / 0.5) / std::log (release))) - 1;
    const int hold = static_cast<int> (0.05 * rate);
    const int closing = below + hold;
    for (int k = 0; k < closing - 1; ++k)
        ASSERT_EQ (after[static_cast<size_t> (k)], 1.0f) << k;
    const double closeCoefficient = std::exp (-1.0 / (0.11 * rate));
    for (const int m : { 0, 100, 1000 })
        EXPECT_NEAR (after[static_cast<size_t> (closing + m)], std::pow (closeCoefficient, m + 1), 2e-4) << m;
}

TEST (BoardGate, OpensAboveTheOpenThresholdAndKeepsItsStateBetweenTheThresholds)
{
    struct Case
    {
        const char* what;
        float open, close;
        std::vector<std::pair<float, int>> levels; // each for its number of samples
        float finalGain;
    };
    const Case cases[] {
        { "quiet after opening stays open", 0.1f, 0.04f, { { 0.5f, 2000 }, { 0.07f, 48000 } }, 1.0f },
        { "quiet from closed stays closed", 0.1f, 0.04f, { { 0.0f, 96000 }, { 0.09f, 48000 } }, 0.0f },
        { "just above opens", 0.1f, 0.04f, { { 0.0f, 96000 }, { 0.11f, 4800 } }, 1.0f },
        { "0 dB: full scale does not open", 1.0f, 0.4f, { { 0.0f, 96000 }, { 1.0f, 4800 } }, 0.0f },
        { "0 dB: above full scale opens", 1.0f, 0.4f, { { 0.0f, 96000 }, { 1.01f, 4800 } }, 1.0f },
        { "-110 dB", 1e-5f, 4e-6f, { { 0.0f, 96000 }, { 2e-5f, 4800 } }, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Gate g (c.open, c.close);
        std::vector<float> gains;
        for (const auto& [level, samples] : c.levels)
            gains = g.run (level, samples);
        EXPECT_EQ (gains.back(), c.finalGain);
    }

    // The louder of the two channels counts.
    Gate stereo (0.1f, 0.04f);
    stereo.run (0.0f, 96000);
    EXPECT_EQ (stereo.run (0.3f, 4800, 1).back(), 1.0f);
}

// While inactive the gain comes back to exactly 1, so a board that closed once is transparent
// again; before it could rest a step below unity for ever.
TEST (BoardGate, InactiveGlidesBackToExactlyUnity)
{
    Gate g (0.1f, 0.04f);
    EXPECT_EQ (g.run (0.0f, 96000).back(), 0.0f);

    g.gate.active = false;
    const auto gains = g.run (0.5f, 4800);
    // The 1.5 ms opening coefficient, snapped within 1e-5.
    const double open = std::exp (-1.0 / (0.0015 * rate));
    const int settled = static_cast<int> (std::ceil (std::log (1e-5) / std::log (open)));
    EXPECT_NEAR (gains[100], 1.0 - std::pow (open, 101), 1e-5);
    for (size_t k = static_cast<size_t> (settled) + 1; k < gains.size(); ++k)
        ASSERT_EQ (gains[k], 1.0f) << k;
    EXPECT_EQ (g.gate.targetGain, 1.0f);
    EXPECT_EQ (g.gate.holdCounter, 0);
}
} // namespace
