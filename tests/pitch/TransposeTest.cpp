#include "PitchSignals.h"

#include "pitch/Transpose.h"
#include "pitch/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace pitchtest;

// A stereo transposer and, beside it, a voice fed the same blocks: the shifted signal that the
// transposer fades to. The voice starts fresh where the transposer clears its engine.
struct Rig
{
    explicit Rig (double sampleRate) : rate (sampleRate)
    {
        transpose.prepare (rate, 512, 2);
        startVoice();
    }

    void startVoice()
    {
        voice = dunmor::pitch::Voice();
        voice.prepare (rate, 512, 2);
    }

    // One block: the dry input, what the transposer made of it, and the voice's shifted signal.
    struct Block
    {
        std::vector<float> dry[2], out[2], wet[2];
    };

    Block play (int n)
    {
        Block b;
        for (int ch = 0; ch < 2; ++ch)
        {
            b.dry[ch].resize (static_cast<size_t> (n));
            for (int i = 0; i < n; ++i)
            {
                const double t = static_cast<double> (played + i) / rate;
                b.dry[ch][static_cast<size_t> (i)] = static_cast<float> (
                    ch == 0 ? 0.5 * std::sin (2.0 * pi * 196.0 * t) : 0.3 * std::sin (2.0 * pi * 247.0 * t));
            }
            b.out[ch] = b.wet[ch] = b.dry[ch];
        }
        float* out[] { b.out[0].data(), b.out[1].data() };
        float* wet[] { b.wet[0].data(), b.wet[1].data() };
        voice.setSemitones (transpose.getSemitones());
        transpose.process (out, 2, n);
        voice.process (wet, 2, n);
        played += n;
        return b;
    }

    double rate;
    dunmor::pitch::Transpose transpose;
    dunmor::pitch::Voice voice;
    long played = 0;
};

// Every sample of both channels is dry + g·(wet − dry) with g from `gain` (sample index): exactly
// the dry or the wet sample where g is 0 or 1, else within `tolerance` (the fades add up a float
// step per sample).
template <typename Gain> void expectMix (const Rig::Block& b, Gain gain, double tolerance = 0.0)
{
    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < b.dry[ch].size(); ++i)
        {
            const double g = std::clamp (gain (static_cast<long> (i)), 0.0, 1.0);
            const float x = b.dry[ch][i];
            const float y = b.wet[ch][i];
            if (tolerance == 0.0)
                ASSERT_EQ (b.out[ch][i], g == 0.0 ? x : y) << "channel " << ch << ", sample " << i;
            else
                ASSERT_NEAR (b.out[ch][i], x + g * (y - x), tolerance) << "channel " << ch << ", sample " << i;
        }
}

constexpr double fading = 1e-4;

// Switched on, it waits 40 ms and 4 samples while its history fills, then fades to the shifted
// signal over 20 ms; switched off, it fades back over 20 ms and then leaves the audio alone.
TEST (Transpose, EngagesAndReleasesWithItsWaitAndFades)
{
    struct Case
    {
        double rate;
        long wait, fade;
    };
    for (const auto c : { Case { 48000.0, 1924, 960 }, Case { 44100.0, 1768, 882 }, Case { 192000.0, 7684, 3840 } })
    {
        SCOPED_TRACE (c.rate);
        Rig rig (c.rate);
        rig.transpose.setSemitones (7);
        expectMix (rig.play (300), [] (long) { return 0.0; });
        EXPECT_FALSE (rig.transpose.isProcessing());

        rig.transpose.setEnabled (true);
        rig.startVoice();
        const long span = c.wait + c.fade + 100;
        const auto engaged = rig.play (static_cast<int> (span));
        expectMix (
            engaged, [&c] (long i) { return i < c.wait - 1 ? 0.0 : static_cast<double> (i - c.wait + 2) / c.fade; },
            fading);
        for (int ch = 0; ch < 2; ++ch)
            for (long i = 0; i < c.wait - 1; ++i)
                ASSERT_EQ (engaged.out[ch][static_cast<size_t> (i)], engaged.dry[ch][static_cast<size_t> (i)]) << i;
        EXPECT_TRUE (rig.transpose.isProcessing());
        expectMix (rig.play (512), [] (long) { return 1.0; });

        // Off: the fade down; switched on again halfway, it turns back without clearing or waiting.
        rig.transpose.setEnabled (false);
        const long half = c.fade / 2;
        expectMix (
            rig.play (static_cast<int> (half)), [&c] (long i) { return 1.0 - static_cast<double> (i + 1) / c.fade; },
            fading);
        rig.transpose.setEnabled (true);
        expectMix (
            rig.play (static_cast<int> (c.fade)),
            [&c, half] (long i) { return static_cast<double> (c.fade - half + i + 1) / c.fade; }, fading);

        rig.transpose.setEnabled (false);
        const auto released = rig.play (static_cast<int> (c.fade + 200));
        expectMix (
            released, [&c] (long i) { return 1.0 - static_cast<double> (i + 1) / c.fade; }, fading);
        for (int ch = 0; ch < 2; ++ch)
            for (long i = c.fade + 1; i < c.fade + 200; ++i)
                ASSERT_EQ (released.out[ch][static_cast<size_t> (i)], released.dry[ch][static_cast<size_t> (i)]) << i;
        EXPECT_FALSE (rig.transpose.isProcessing());
        expectMix (rig.play (512), [] (long) { return 0.0; });
    }
}

// Switched on at 0 semitones it stays dry while the engine keeps its history current: a shift
// then fades in without a new wait, and a shift back to 0 cuts the wet signal at once.
TEST (Transpose, ZeroSemitonesStaysDry)
{
    Rig rig (48000.0);
    rig.transpose.setEnabled (true);
    rig.transpose.prepare (48000.0, 512, 2);
    rig.startVoice();
    for (int block = 0; block < 8; ++block)
        expectMix (rig.play (512), [] (long) { return 0.0; });
    EXPECT_TRUE (rig.transpose.isProcessing());

    rig.transpose.setSemitones (7);
    expectMix (
        rig.play (1200), [] (long i) { return (i + 1) / 960.0; }, fading);
    rig.transpose.setSemitones (0);
    expectMix (rig.play (512), [] (long) { return 0.0; });
}

// Prepared or reset while switched on with a shift, it plays fully shifted from the first sample.
TEST (Transpose, PreparedWhileOnStartsShifted)
{
    Rig rig (48000.0);
    rig.transpose.setEnabled (true);
    rig.transpose.setSemitones (-5);
    rig.transpose.prepare (48000.0, 512, 2);
    rig.startVoice();
    for (int block = 0; block < 6; ++block)
        expectMix (rig.play (512), [] (long) { return 1.0; });

    rig.transpose.reset();
    rig.startVoice();
    expectMix (rig.play (2048), [] (long) { return 1.0; });
}

TEST (Transpose, UnpreparedPassesTheInputThrough)
{
    dunmor::pitch::Transpose transpose;
    transpose.setEnabled (true);
    transpose.setSemitones (5);
    EXPECT_EQ (transpose.getLatencySamples(), 0);

    const auto input = sine (440.0, 48000.0, 256);
    for (const double badRate : { -1.0, 0.0, std::nan ("") })
    {
        auto buffer = input;
        transpose.process (buffer.data(), 256);
        EXPECT_EQ (buffer, input);
        transpose.prepare (badRate, 256, 2);
        EXPECT_EQ (transpose.getLatencySamples(), 0);
        EXPECT_FALSE (transpose.isProcessing());
    }

    transpose.prepare (48000.0, 256, 2);
    EXPECT_EQ (transpose.getLatencySamples(), 4);
    EXPECT_TRUE (transpose.isProcessing());
    transpose.setSemitones (-40);
    EXPECT_EQ (transpose.getSemitones(), -12);
}
} // namespace
