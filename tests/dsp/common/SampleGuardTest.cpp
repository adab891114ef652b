/*
 * Tests the guards that keep NaN and infinity out of the audio path: a scan that detects them, an
 * entry clean-up that replaces or limits samples, and a recovery step that resets a stage and
 * silences its block. The recovery test reuses one buffer and one reset counter, so its steps
 * depend on their order.
 */
#include "dsp/common/SampleGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace grisal::dsp;
using limits = std::numeric_limits<float>;

TEST (SampleGuard, FindsEveryKindOfValueThatIsNotFinite)
{
    struct Case
    {
        float value;
        bool finite;
    };
    const Case cases[] {
        { 0.0f, true },
        { -0.0f, true },
        { limits::denorm_min(), true },
        { -limits::max(), true },
        { limits::max(), true },
        { 1e30f, true },
        { limits::infinity(), false },
        { -limits::infinity(), false },
        { limits::quiet_NaN(), false },
        { -limits::quiet_NaN(), false },
        { limits::signaling_NaN(), false },
    };
    // First, middle and last of 13 samples. The odd length leaves a remainder for a scan that
    // works in groups, and the last position falls in it.
    for (const auto& c : cases)
        for (const size_t at : { size_t { 0 }, size_t { 6 }, size_t { 12 } })
        {
            std::vector<float> samples (13, 0.25f);
            samples[at] = c.value;
            EXPECT_EQ (sampleGuard::allFinite (samples.data(), static_cast<int> (samples.size())), c.finite)
                << c.value << " at " << at;
        }
    // A count of zero must pass without the pointer being read.
    EXPECT_TRUE (sampleGuard::allFinite (nullptr, 0));
}

TEST (SampleGuard, EntryMakesSamplesFiniteAndBounded)
{
    std::vector<float> samples {
        0.5f, -0.75f, limits::quiet_NaN(), limits::infinity(), -limits::infinity(), 1e30f, -1e30f, 999.0f, -1001.0f
    };
    sampleGuard::makeFiniteAndBounded (samples.data(), static_cast<int> (samples.size()), 1000.0f);
    // Non-finite samples become 0, not the bound, while finite ones are clamped with their sign
    // kept: 1e30 gives 1000 and -1001 gives -1000. Comparing whole vectors works because no NaN,
    // which never equals itself, may remain.
    EXPECT_EQ (samples, (std::vector<float> { 0.5f, -0.75f, 0.0f, 0.0f, 0.0f, 1000.0f, -1000.0f, 999.0f, -1000.0f }));
}

TEST (SampleGuard, RecoveryResetsTheStageAndSilencesOnlyBadOutput)
{
    juce::AudioBuffer<float> buffer (2, 8);
    int resets = 0;
    const auto reset = [&resets] { ++resets; };

    buffer.clear();
    buffer.setSample (1, 3, 0.5f);
    EXPECT_FALSE (sampleGuard::recoverIfNotFinite (buffer, 2, 8, reset));
    EXPECT_EQ (resets, 0);
    EXPECT_EQ (buffer.getSample (1, 3), 0.5f);

    // One bad sample at the very end of channel 0 has to silence the whole block, including the
    // good 0.5 in channel 1.
    buffer.setSample (0, 7, limits::quiet_NaN());
    EXPECT_TRUE (sampleGuard::recoverIfNotFinite (buffer, 2, 8, reset));
    EXPECT_EQ (resets, 1);
    EXPECT_EQ (buffer.getMagnitude (0, 8), 0.0f);

    // Channels beyond those the stage played are not its output.
    buffer.setSample (1, 2, limits::infinity());
    EXPECT_FALSE (sampleGuard::recoverIfNotFinite (buffer, 1, 8, reset));
    EXPECT_EQ (resets, 1);
}
} // namespace
