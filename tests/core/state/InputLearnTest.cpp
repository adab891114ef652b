/*
 * Checks the measurement that listens to the input for a span and then suggests an input gain. A
 * run begins with start(), which returns a token; blocks then go through process() until
 * resultToken equals that token, and the status, level and gain published with it are read. The
 * first tests drive the measurement directly with synthetic signals whose level and peak are
 * known. The later ones go through the audio processor, to see that a run can be cancelled from
 * several places and that a mono input is measured alone.
 */
#include "core/state/InputLearn.h"
#include "core/PluginProcessor.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using zorvamp::InputLearn;
using Signal = std::function<float (int)>;

constexpr int blockLength = 512;

// Feeds whole blocks until the run's result is published or maxSamples have gone by.
int feed (InputLearn& learn, const std::vector<Signal>& channels, int token, int maxSamples)
{
    std::vector<std::vector<float>> data (channels.size(), std::vector<float> (blockLength));
    std::vector<const float*> pointers;
    for (auto& d : data)
        pointers.push_back (d.data());

    int fed = 0;
    // Counts whole blocks, so the result overshoots the span: 240000 samples take 469 blocks, or
    // 240128 samples. The limit ends the loop for a run that never publishes.
    while (fed < maxSamples && learn.resultToken.load() != token)
    {
        for (size_t ch = 0; ch < channels.size(); ++ch)
            for (int i = 0; i < blockLength; ++i)
                data[ch][static_cast<size_t> (i)] = channels[ch](fed + i);
        learn.process (pointers.data(), static_cast<int> (pointers.size()), blockLength);
        fed += blockLength;
    }
    return fed;
}

// Alternating signs; every period-th sample at the peak, the others at the base magnitude.
Signal spiky (double base, double peakValue, int period)
{
    return [=] (int i)
    {
        // i counts on across blocks, so the pattern does not restart at a block boundary. With
        // base equal to peakValue the magnitude is constant: 0.01 has a mean square of -40 dB and
        // the same peak.
        const double magnitude = i % period == 0 ? peakValue : base;
        return static_cast<float> (i % 2 == 0 ? magnitude : -magnitude);
    };
}

Signal sine (double amplitude)
{
    return [=] (int i) { return static_cast<float> (amplitude * std::sin (0.0654 * i)); };
}

// Base magnitude that gives the mean square with the given peak on every period-th sample.
double baseFor (double meanSquare, double peakValue, int period)
{
    // Solves meanSquare = share * peak^2 + (1 - share) * base^2 for the base. For 0.001 with a
    // peak of 0.1 on each 20th sample, the peaks supply 0.0005 and the base becomes 0.0229. The
    // peaks must not supply more than meanSquare, or the root is taken of a negative number.
    const double share = 1.0 / period;
    return std::sqrt ((meanSquare - share * peakValue * peakValue) / (1.0 - share));
}

double fromDb (double db, double scale)
{
    // A scale of 10 turns dB into a power, 20 into an amplitude: -30 dB is a mean square of 0.001,
    // -20 dBFS a peak of 0.1.
    return std::pow (10.0, db / scale);
}

TEST (InputLearn, SpanIsFiveSecondsAtTheRateWithAFloor)
{
    struct Case
    {
        double rate;
        std::uint64_t span;
    };
    // At 500 Hz five seconds are just 2500 samples, so the floor of 5000 applies, as it does for a
    // rate that is not a number. 44100.3 Hz gives 220501.5, which has to round up to 220502;
    // truncation would lose a sample.
    const Case cases[] {
        { 48000.0, 240000 }, { 44100.0, 220500 }, { 8000.0, 40000 },
        { 500.0, 5000 },     { 44100.3, 220502 }, { std::numeric_limits<double>::quiet_NaN(), 5000 },
    };
    for (const auto& c : cases)
    {
        InputLearn learn;
        learn.prepare (c.rate);
        EXPECT_EQ (learn.spanSamples(), c.span) << c.rate;
    }
}

TEST (InputLearn, SuggestsTheGainForTheMeasuredLevels)
{
    const double ms30 = fromDb (-30.0, 10.0), peak20 = fromDb (-20.0, 20.0);
    const double ms40 = fromDb (-40.0, 10.0), peak10 = fromDb (-10.0, 20.0);
    struct Case
    {
        const char* what;
        std::vector<Signal> channels;
        int status;
        // The lower of two gains: one brings the level to -18 dB, the other the peak to -2 dBFS.
        // At a level of -30 with peaks at -20 they are 12 and 18, so the level decides; at -40
        // with peaks at -10 they are 22 and 8, so the peak decides and peakLimited is set. A level
        // of -70 would need 52 and is clamped to 24.
        float gain;
        bool peakLimited;
        bool clamped;
    };
    const Case cases[] {
        // Mean square -3 dB: by level -15, by peak -2.
        { "full-scale sine clips", { sine (1.0) }, InputLearn::clipped, -14.99f, false, false },
        { "-30 dB with -20 dBFS peaks: set by the level",
          { spiky (baseFor (ms30, peak20, 20), peak20, 20) },
          InputLearn::usable,
          12.0f,
          false,
          false },
        { "-40 dB with -10 dBFS peaks: limited by the peak",
          { spiky (baseFor (ms40, peak10, 2000), peak10, 2000) },
          InputLearn::usable,
          8.0f,
          true,
          false },
        { "-70 dB sine is too quiet and clamped",
          { sine (std::sqrt (2.0 * fromDb (-70.0, 10.0))) },
          InputLearn::tooQuiet,
          24.0f,
          false,
          true },
        { "stereo takes the louder channel's level",
          { spiky (0.01, 0.01, 2), spiky (std::sqrt (ms30), std::sqrt (ms30), 2) },
          InputLearn::usable,
          12.0f,
          false,
          false },
        { "stereo takes the peak of both channels",
          { spiky (0.01, 0.01, 2), spiky (0.0, peak10, 2000) },
          InputLearn::usable,
          8.0f,
          true,
          false },
    };

    for (const auto& c : cases)
    {
        InputLearn learn;
        learn.prepare (48000.0);
        const int token = learn.start();
        // 300000 samples leave room beyond the 240000 of a full span at 48 kHz.
        feed (learn, c.channels, token, 300000);

        ASSERT_EQ (learn.resultToken.load(), token) << c.what;
        EXPECT_EQ (learn.status.load(), c.status) << c.what;
        EXPECT_NEAR (learn.suggestedGain.load(), c.gain, 0.02) << c.what;
        EXPECT_EQ (learn.peakLimited.load(), c.peakLimited) << c.what;
        EXPECT_EQ (learn.clamped.load(), c.clamped) << c.what;
        EXPECT_FLOAT_EQ (learn.progress.load(), 1.0f) << c.what;
    }
}

TEST (InputLearn, AnInvalidSampleEndsTheRunAndTheNextRunIsClean)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        InputLearn learn;
        learn.prepare (48000.0);
        const auto good = spiky (0.01, 0.01, 2);
        int token = learn.start();
        const int fed = feed (learn, { [&] (int i) { return i == 3000 ? bad : good (i); } }, token, 300000);

        ASSERT_EQ (learn.resultToken.load(), token);
        EXPECT_EQ (learn.status.load(), InputLearn::invalidSamples);
        // Sample 3000 falls in the sixth block, so a run that stops at once has been fed 3072
        // samples.
        EXPECT_LE (fed, 3000 + blockLength) << "the run listened on after the bad sample";
        EXPECT_TRUE (std::isfinite (learn.suggestedGain.load()));
        EXPECT_TRUE (std::isfinite (learn.level.load()));

        // The same object is used again on purpose: a NaN or infinity left in its sums would spoil
        // this run too.
        token = learn.start();
        feed (learn, { good }, token, 300000);
        ASSERT_EQ (learn.resultToken.load(), token);
        EXPECT_EQ (learn.status.load(), InputLearn::usable);
        EXPECT_NEAR (learn.suggestedGain.load(), 22.0f, 0.02);
    }
}

TEST (InputLearn, AStaleCancelNeverEndsANewerStart)
{
    InputLearn learn;
    const int first = learn.start();
    const int second = learn.start();
    // The low two bits of a token are 1 while a run is requested, and each start moves on by 4,
    // for instance from 1 to 5. Cancelling adds 3, so 5 becomes 8 and the low bits are 0. A cancel
    // that carries an older token finds another value in request and changes nothing.
    EXPECT_EQ (first & 3, 1);
    EXPECT_EQ (second, first + 4);
    EXPECT_FALSE (learn.cancel (first));
    EXPECT_EQ (learn.request.load(), second);
    EXPECT_TRUE (learn.cancel (second));
    EXPECT_EQ (learn.request.load(), second + 3);
}

//==============================================================================
// Through the processor, which measures in processBlock and cancels on preparation and restore.
TEST (InputLearn, EverySourceCancelsARunningMeasurement)
{
    struct Case
    {
        const char* source;
        std::function<void (KAVAMPAudioProcessor&, int token)> cancel;
    };
    // The popup cancels the run whose token it holds; the editor passes none and cancels whatever
    // is running. The state load restores the processor's own saved state, so the load itself must
    // be what cancels.
    const Case cases[] {
        { "the popup", [] (KAVAMPAudioProcessor& p, int token) { EXPECT_TRUE (p.inputLearn.cancel (token)); } },
        { "the editor", [] (KAVAMPAudioProcessor& p, int) { p.inputLearn.cancel(); } },
        { "preparation", [] (KAVAMPAudioProcessor& p, int) { p.prepareToPlay (48000.0, blockLength); } },
        { "a host state load",
          [] (KAVAMPAudioProcessor& p, int)
          {
              juce::MemoryBlock state;
              p.getStateInformation (state);
              p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
          } },
    };

    for (const auto& c : cases)
    {
        KAVAMPAudioProcessor processor;
        processor.prepareToPlay (48000.0, blockLength);
        auto& learn = processor.inputLearn;

        juce::AudioBuffer<float> block (2, blockLength);
        juce::MidiBuffer midi;
        const auto play = [&] (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                // Filled anew for each block, because processBlock leaves its output in the same
                // buffer.
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.05f, blockLength);
                processor.processBlock (block, midi);
            }
        };

        const int token = learn.start();
        // 200 blocks are 102400 of the 240000 samples, so the cancel arrives in the middle of the
        // run.
        play (200);
        c.cancel (processor, token);
        EXPECT_EQ (learn.request.load(), token + 3) << c.source;
        // Together with the first 200 blocks this is 307200 samples, enough for a run that was not
        // cancelled to have published.
        play (400);
        EXPECT_EQ (learn.resultToken.load(), 0) << c.source << ": a cancelled run published a result";

        // A new start measures the whole span again.
        const int next = learn.start();
        // 400 blocks are 204800 samples, still short of a span. Had the 102400 samples from before
        // the cancel been kept, the result would already be there; the next 70 blocks bring the
        // total to 240640.
        play (400);
        EXPECT_NE (learn.resultToken.load(), next) << c.source;
        play (70);
        EXPECT_EQ (learn.resultToken.load(), next) << c.source;
        EXPECT_NEAR (learn.level.load(), 20.0 * std::log10 (0.05), 0.01) << c.source;
    }
}

TEST (InputLearn, AMonoInputIsMeasuredOnItsOwnChannel)
{
    KAVAMPAudioProcessor processor;
    ASSERT_TRUE (kavtest::setLayout (processor, 1, 2));
    processor.prepareToPlay (48000.0, blockLength);

    // The second channel of the host's buffer is output only; whatever it holds is not input.
    juce::AudioBuffer<float> block (2, blockLength);
    juce::MidiBuffer midi;
    const int token = processor.inputLearn.start();
    for (int b = 0; b < 470 && processor.inputLearn.resultToken.load() != token; ++b)
    {
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.01f, blockLength);
        // Full scale on the output-only channel: if it were measured, its peak would pull the
        // suggested gain far below the 22 dB that 0.01 on the first channel gives.
        juce::FloatVectorOperations::fill (block.getWritePointer (1), 1.0f, blockLength);
        processor.processBlock (block, midi);
    }
    ASSERT_EQ (processor.inputLearn.resultToken.load(), token);
    EXPECT_EQ (processor.inputLearn.status.load(), InputLearn::usable);
    EXPECT_NEAR (processor.inputLearn.suggestedGain.load(), 22.0f, 0.02);
}
} // namespace
