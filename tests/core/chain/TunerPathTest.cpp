/*
 * Plays synthetic signals through the tuner's input path and checks the pitch that comes out. A
 * helper hands the path short spans as a host would; whenever the path returns an analysis window,
 * the pitch detector runs on it with the path's own search range and scratch buffer, and the last
 * result counts. One test demands accurate readings for sines, the other a reading of 0 for
 * signals without a usable pitch.
 */
#include "core/chain/TunerPath.h"
#include "pitch/PitchDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
// What the tuner reads after 200 ms of `input` (host rate, one channel) in 10 ms spans: the
// pitch of the last analysis window, as the processor publishes it.
float tunerReading (double rate, const std::function<float (int)>& input)
{
    TunerPath tuner;
    tuner.prepare (rate);
    const int span = static_cast<int> (rate / 100.0);
    juce::AudioBuffer<float> buffer (1, span);
    // -1 means that no window was ever analysed. The detector's answer for no pitch is 0, so the
    // two cannot be confused.
    float reading = -1.0f;
    for (int start = 0; start < 20 * span; start += span)
    {
        for (int i = 0; i < span; ++i)
            buffer.setSample (0, i, input (start + i));
        if (const auto* window = tuner.feed (buffer, 1, span))
            reading = dunmor::pitch::detectPitchMpm (window, tuner.windowLength(), tuner.search(),
                                                     tuner.differenceBuffer(), tuner.differenceSize());
    }
    return reading;
}

TEST (TunerPath, ReadsSinesAcrossTheGuitarsRangeWithinHalfACent)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const double hz : { 41.2, 55.0, 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 440.0, 659.26, 880.0 })
            for (const double phase : { 0.0, 2.0 })
            {
                SCOPED_TRACE (testing::Message() << hz << " Hz at " << rate << " Hz");
                const float reading = tunerReading (
                    rate,
                    [=] (int i) {
                        return static_cast<float> (
                            0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate + phase));
                    });
                // A reading of 0 or -1 has no finite logarithm, so the test stops here first.
                ASSERT_GT (reading, 0.0f);
                // In cents, 1200 to the octave: half a cent at 440 Hz is about 0.13 Hz.
                EXPECT_NEAR (1200.0 * std::log2 (reading / hz), 0.0, 0.5);
            }
}

TEST (TunerPath, ReadsNothingWithoutAClearPitch)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    struct Case
    {
        const char* what;
        std::function<float (int)> input;
    };
    // The quiet tone runs at about 220 Hz, well within range, so its level alone must suppress it.
    const Case cases[] {
        { "silence", [] (int) { return 0.0f; } },
        { "white noise", [&] (int) { return uniform (random); } },
        // A peak of 0.004: its level lies below the tuner's RMS floor of 0.003.
        { "a very quiet tone", [] (int i) { return 0.004f * std::sin (0.0288f * static_cast<float> (i)); } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tunerReading (48000.0, c.input), 0.0f) << c.what;
}
} // namespace
