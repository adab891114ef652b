#include "PitchSignals.h"

#include "pitch/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace pitchtest;

constexpr double rate = 48000.0;

size_t at (double seconds, double sampleRate = rate)
{
    return static_cast<size_t> (seconds * sampleRate);
}

TEST (Voice, LandsWithinThreeCentsOfTheTarget)
{
    struct Case
    {
        const char* signal;
        int semitones;
        double hz;
    };
    std::vector<Case> cases;
    for (const char* signal : { "sine", "plucked string" })
        for (const int semitones : { 12, -12, 7 })
            for (const double hz : { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 440.0, 523.25, 660.0 })
                cases.push_back ({ signal, semitones, hz });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.signal << " at " << c.hz << " Hz shifted by " << c.semitones);
        const int frames = static_cast<int> (at (0.8));
        const auto input =
            std::string (c.signal) == "sine" ? sine (c.hz, rate, frames) : pluckedString (c.hz, rate, frames);
        const auto output = shifted (input, c.semitones, rate);

        // Past the first estimates, half a second of the shifted tone.
        const double target = c.hz * ratioOf (c.semitones);
        EXPECT_NEAR (cents (peakFrequency (output, at (0.25), at (0.5), rate, target), target), 0.0, 3.0);
    }
}

TEST (Voice, StereoChannelsShareOneShift)
{
    const int frames = static_cast<int> (at (0.5));
    auto left = pluckedString (196.0, rate, frames);
    std::vector<float> right (left.size());
    for (size_t i = 0; i < left.size(); ++i)
        right[i] = -0.5f * left[i];

    dunmor::pitch::Voice voice;
    voice.prepare (rate, 512, 2);
    voice.setSemitones (-7);
    for (int start = 0; start < frames; start += 512)
    {
        float* channels[] { left.data() + start, right.data() + start };
        voice.process (channels, 2, std::min (512, frames - start));
    }
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_NEAR (right[i], -0.5f * left[i], 1e-6f) << i;
    EXPECT_GT (rmsDb (left, at (0.1), at (0.3)), -30.0);
}

// At 0 semitones the heads never splice: the output is the input read X + 4 + 0.024·rate samples
// behind (X = 2 ms, at least 8 samples), between samples where that is not a whole number.
TEST (Voice, ZeroSemitonesIsAPlainDelay)
{
    struct Case
    {
        double rate;
        double delay;
    };
    for (const auto c : { Case { 48000.0, 96 + 4 + 1152.0 }, Case { 44100.0, 88 + 4 + 1058.4 } })
    {
        SCOPED_TRACE (c.rate);
        // Notes with sharp attacks, which mark attacks but must not splice.
        std::vector<float> input (at (0.6, c.rate), 0.0f);
        addPluck (input, 110.0, c.rate, at (0.05, c.rate), 0.4);
        addPluck (input, 165.0, c.rate, at (0.2, c.rate), 0.4);
        addPluck (input, 330.0, c.rate, at (0.35, c.rate), 0.4);
        const auto output = shifted (input, 0, c.rate);

        const auto whole = static_cast<long> (std::floor (c.delay));
        const auto fraction = static_cast<float> (c.delay - static_cast<double> (whole));
        const auto x = [&input] (long i) { return i < 0 ? 0.0f : input[static_cast<size_t> (i)]; };
        for (long i = 0; i < static_cast<long> (output.size()); ++i)
        {
            const float expected = x (i - whole) + (x (i - whole - 1) - x (i - whole)) * fraction;
            ASSERT_NEAR (output[static_cast<size_t> (i)], expected, 1e-6f) << i;
        }
    }

    // A reset places the heads anew: silence for the length of the delay, then the input again.
    dunmor::pitch::Voice voice;
    voice.prepare (rate, 1024, 1);
    auto first = sine (220.0, rate, 4096);
    voice.process (first.data(), 4096);
    voice.reset();
    const auto input = sine (330.0, rate, 4096);
    auto output = input;
    voice.process (output.data(), 4096);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ (output[i], i < 1252 ? 0.0f : input[i - 1252]) << i;
}

TEST (Voice, ASustainedToneKeepsItsLevelAndPurity)
{
    const int frames = static_cast<int> (at (1.5));
    const auto input = sine (220.0, rate, frames);
    const double inputDb = rmsDb (input, 0, input.size());
    for (const int semitones : { 7, -5 })
    {
        SCOPED_TRACE (semitones);
        const auto output = shifted (input, semitones, rate);

        // 20 ms windows from the first locked estimates on: no warble from the splices.
        for (size_t start = at (0.2); start + at (0.02) <= output.size(); start += at (0.02))
            ASSERT_NEAR (rmsDb (output, start, at (0.02)), inputDb, 1.0) << start;
        EXPECT_LT (thdPlusNoiseDb (output, at (0.2), at (1.2), 220.0 * ratioOf (semitones), rate), -30.0);
    }
}

// Measured as for the amp's gain changes: no step from one sample to the next may be larger
// than the input's own largest, played at the new pitch.
TEST (Voice, SplicesAddNoClickToAPluckedString)
{
    for (const double hz : { 82.41, 220.0, 660.0 })
    {
        // Four notes, 0.4 s apart, each starting from zero.
        std::vector<float> input (at (1.6), 0.0f);
        const double notes[] { 1.0, 1.26, 0.84, 1.5 };
        for (int k = 0; k < 4; ++k)
            addPluck (input, hz * notes[k], rate, at (0.4 * k));
        const float own = largestJump (input, 0, input.size());

        for (const int semitones : { 12, -12, 7, -5 })
        {
            SCOPED_TRACE (testing::Message() << hz << " Hz shifted by " << semitones);
            const auto output = shifted (input, semitones, rate);
            EXPECT_LE (largestJump (output, 0, output.size()), 1.05 * ratioOf (semitones) * own);
        }
    }
}

// A new note's attack is heard once, 8.5 ms after it was played, whichever way the shift goes:
// the heads splice to it instead of crossfading across it or jumping over it.
TEST (Voice, PlacesAnAttackOnceAtItsFixedDelay)
{
    const size_t attack = at (0.5);
    std::vector<float> input (at (0.7), 0.0f);
    addPluck (input, 110.0, rate, at (0.1), 0.4);
    addPluck (input, 165.0, rate, attack, 0.4);

    for (const int semitones : { -12, -5, 7, 12 })
    {
        SCOPED_TRACE (semitones);
        const auto output = shifted (input, semitones, rate);

        const size_t end = attack + at (0.05);
        const float step = largestJump (output, attack, end);
        size_t heard = attack;
        while (std::abs (output[heard] - output[heard - 1]) < step)
            ++heard;
        EXPECT_NEAR (static_cast<double> (heard - attack) / rate, 0.0085, 0.0005);
        for (size_t i = attack; i < end; ++i)
        {
            if (std::abs (output[i] - output[i - 1]) >= 0.5f * step)
            {
                ASSERT_LE (std::abs (static_cast<double> (i) - static_cast<double> (heard)), at (0.001)) << i;
            }
        }
    }
}

TEST (Voice, RecoversFromNonFiniteInput)
{
    auto input = sine (220.0, rate, static_cast<int> (at (1.0)));
    const size_t bad = at (0.3);
    for (size_t i = 0; i < 96; ++i)
        input[bad + i] = i < 32   ? std::numeric_limits<float>::quiet_NaN()
                         : i < 64 ? std::numeric_limits<float>::infinity()
                                  : -std::numeric_limits<float>::infinity();

    for (const int semitones : { 7, -5 })
    {
        SCOPED_TRACE (semitones);
        const auto output = shifted (input, semitones, rate);
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_TRUE (std::isfinite (output[i])) << i;

        // Within one analysis window of clean input the tone is back as before.
        const size_t after = bad + at (0.15);
        EXPECT_NEAR (rmsDb (output, after, at (0.3)), rmsDb (input, 0, bad), 1.0);
        EXPECT_LT (thdPlusNoiseDb (output, after, at (0.3), 220.0 * ratioOf (semitones), rate), -30.0);
    }
}

TEST (Voice, OperationsOnAnyState)
{
    dunmor::pitch::Voice voice;
    EXPECT_FALSE (voice.isPrepared());
    EXPECT_EQ (voice.getTransportLatencySamples(), 0);
    voice.setSemitones (20);
    EXPECT_EQ (voice.getSemitones(), 12);
    voice.setSemitones (-30);
    EXPECT_EQ (voice.getSemitones(), -12);

    // Unprepared: silence in the first two buffers, the third untouched.
    std::vector<std::vector<float>> buffers (3, std::vector<float> (64, 0.25f));
    float* channels[] { buffers[0].data(), buffers[1].data(), buffers[2].data() };
    voice.process (channels, 3, 64);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ (buffers[0][static_cast<size_t> (i)], 0.0f);
        ASSERT_EQ (buffers[1][static_cast<size_t> (i)], 0.0f);
        ASSERT_EQ (buffers[2][static_cast<size_t> (i)], 0.25f);
    }

    voice.prepare (48000.0, 512, 1);
    EXPECT_TRUE (voice.isPrepared());
    EXPECT_EQ (voice.getTransportLatencySamples(), 4);
    voice.prepare (0.0, 512, 1);
    EXPECT_FALSE (voice.isPrepared());
    EXPECT_EQ (voice.getTransportLatencySamples(), 0);

    // Prepared for one channel and given two, it writes silence into the second.
    voice.prepare (48000.0, 512, 1);
    voice.setSemitones (0);
    EXPECT_EQ (voice.getSemitones(), 0);
    auto second = sine (440.0, 48000.0, 2048);
    auto first = second;
    float* pair[] { first.data(), second.data() };
    voice.process (pair, 2, 2048);
    for (const float v : second)
        ASSERT_EQ (v, 0.0f);
    EXPECT_GT (rmsDb (first, 1400, 600), -12.0);
    voice.setSemitones (3);

    // Moved from, a voice has no engine: it silences and reports nothing.
    dunmor::pitch::Voice taken (std::move (voice));
    EXPECT_TRUE (taken.isPrepared());
    EXPECT_EQ (taken.getSemitones(), 3);
    EXPECT_FALSE (voice.isPrepared());
    EXPECT_EQ (voice.getSemitones(), 0);
    std::vector<float> left (16, 1.0f);
    voice.process (left.data(), 16);
    EXPECT_EQ (left[15], 0.0f);
    voice.prepare (44100.0, 512, 2);
    EXPECT_TRUE (voice.isPrepared());
}
} // namespace
