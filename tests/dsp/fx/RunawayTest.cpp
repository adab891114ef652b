// The feedback loops at their strongest: a minute of loud playing, then silence, must die away
// within the tail the processor reports for the setting. The shimmer loop runs a chunk of the
// prepared block size at a time, so its loop time depends on the block size.
#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

namespace
{
using grisal::dsp::FxBoard;
using grisal::dsp::FxChamber;

enum class Loop
{
    echoPingPong,
    shimmer,
    shimmerLongest
};

struct LoopSetting
{
    const char* name;
    Loop loop;
    // By the end of the tail the output must have fallen by 60 dB from its level at the end of
    // the input, the tail's own measure, and, where given (below 0), below this level in dBFS.
    double floorDbfs;
};

const LoopSetting loopSettings[] {
    // Feedback and mix at their maximum, the shortest time so the tail is not capped at 240 s.
    { "echo with ping-pong", Loop::echoPingPong, -90.0 },
    // Shimmer and blend at their maximum.
    { "shimmer", Loop::shimmer, -90.0 },
    // Everything at its maximum, in the largest room: 16 s of reverberation time, so it falls by
    // 60 dB within the tail but not always to -90 dBFS.
    { "shimmer in the longest hall", Loop::shimmerLongest, 0.0 },
};

// The tail the processor reports (seconds): for the echo the delay times the repeats until it
// has fallen by 60 dB, a repeat taking two delays in ping-pong, plus the first; 20 s for the
// chamber with shimmer.
double reportedTail (Loop loop, double echoSeconds)
{
    if (loop != Loop::echoPingPong)
        return 20.0;
    const double f = 0.99f * 1.0f;
    return echoSeconds * (2.0 * std::ceil (-6.907755278982137 / std::log (f)) + 1.0);
}

using Param = std::tuple<double, int, LoopSetting>;

class Runaway : public testing::TestWithParam<Param>
{
};

TEST_P (Runaway, LoopDiesAwayWithinItsTail)
{
    const auto [rate, block, setting] = GetParam();
    FxBoard board;
    fxtest::prepare (board, rate, block);

    constexpr double echoSeconds = 0.04;
    if (setting.loop == Loop::echoPingPong)
    {
        auto& echo = board.echo;
        echo.enabled = true;
        echo.feedback = 0.99f;
        echo.mix = 1.0f;
        echo.delay = static_cast<float> (echoSeconds * rate);
        echo.stereo = true;
        echo.setPingPongTarget (1.0f);
    }
    else
    {
        auto& chamber = board.chamber;
        chamber.enabled = true;
        chamber.shimmer = 1.0f;
        chamber.updateGains();
        if (setting.loop == Loop::shimmerLongest)
            chamber.setParams (1.0f, 1.0f, 1.0f, FxChamber::hall);
        else
            chamber.setParams (0.5f, 0.5f, 1.0f, FxChamber::plate);
        chamber.setStereoTarget (1.0f);
    }
    const double tail = reportedTail (setting.loop, echoSeconds);

    // Noise at -18 dBFS RMS in each channel, the level of a hard-played guitar after a cabinet.
    std::uint32_t seed = 12345u;
    const auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return 0.218f * (static_cast<float> (seed >> 8) / 16777216.0f - 0.5f) * 2.0f;
    };

    const auto inputLength = static_cast<long long> (60.0 * rate);
    const auto tailEnd = inputLength + static_cast<long long> ((tail + 0.5) * rate);
    const auto tailStart = inputLength + static_cast<long long> (tail * rate);
    juce::AudioBuffer<float> buffer (2, block);
    float endOfInput = 0.0f, afterTail = 0.0f;
    for (long long position = 0; position < tailEnd; position += block)
    {
        for (int i = 0; i < block; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, position + i < inputLength ? noise() : 0.0f);
        board.process (buffer);
        ASSERT_TRUE (fxtest::allFinite (buffer));
        const float peak = buffer.getMagnitude (0, block);
        if (position >= inputLength - static_cast<long long> (rate) && position < inputLength)
            endOfInput = std::max (endOfInput, peak);
        if (position >= tailStart)
            afterTail = std::max (afterTail, peak);
    }

    ASSERT_GT (endOfInput, 0.1f);
    const double fallen = fxtest::db (endOfInput) - fxtest::db (std::max (afterTail, 1e-30f));
    EXPECT_GE (fallen, 60.0) << "after " << tail << " s of tail";
    if (setting.floorDbfs < 0.0)
    {
        EXPECT_LT (fxtest::db (afterTail), setting.floorDbfs) << "after " << tail << " s of tail";
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, Runaway,
                          testing::Combine (testing::Values (44100.0, 48000.0), testing::Values (32, 512),
                                            testing::ValuesIn (loopSettings)),
                          [] (const testing::TestParamInfo<Param>& info)
                          {
                              std::string name = std::get<2> (info.param).name;
                              for (auto& ch : name)
                                  if (! std::isalnum (static_cast<unsigned char> (ch)))
                                      ch = '_';
                              return name + "_" + std::to_string (static_cast<int> (std::get<0> (info.param)))
                                     + "_block" + std::to_string (std::get<1> (info.param));
                          });
} // namespace
