/*
 * Plays noise through the cabinet stage span by span and checks its fades, slots, levels, stereo
 * decision and convolution. A change of slot runs through fading out, a silent wait while the new
 * convolver fills, and fading in. The fixture prepares the responses before the stage and stops
 * their delivery, so no design arrives in the middle of a test. A derived fixture starts with a
 * user file already in its slot and compares the output with a convolution summed in double
 * precision.
 */
#include "core/cabinet/CabinetStage.h"
#include "core/cabinet/FinalPathTransferTable.h"

#include "core/cabinet/CabinetTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using Phase = CabinetStage::FadePhase;

class CabinetStageTest : public CabinetTest
{
protected:
    // The stage is given the raw parameter values, so a set call in a test is seen by the next
    // span without another prepare.
    CabinetStage stage { irs, processor.cabMicResponse, processor.parameters.getRawParameterValue ("irChoice"),
                         processor.parameters.getRawParameterValue ("irenable") };
    CabinetStage::AmpState amp;
    juce::Random random { 3 };
    juce::AudioBuffer<float> buffer { 2, 512 };

    void prepare (int block = 512, int outputs = 2)
    {
        // The responses come first, because the stage picks its slot and convolver in its own
        // prepare. Stopping delivery in between keeps the worker from replacing a response during
        // the test.
        irs.prepare (48000.0, outputs);
        irs.stopDelivery();
        stage.prepare (block, amp);
    }

    // One span of noise on channel 0 (channel 1 silent); true when the output is all zero.
    bool playSpan (int n, int numProc = 1, CabinetStage::Result* result = nullptr)
    {
        // The span borrows the memory of buffer, so n may be at most 512, and a test can look at
        // the processed samples in buffer afterwards.
        juce::AudioBuffer<float> span (buffer.getArrayOfWritePointers(), 2, n);
        span.clear();
        for (int i = 0; i < n; ++i)
            span.setSample (0, i, random.nextFloat() - 0.5f);
        const auto r = stage.process (span, numProc, amp);
        if (result != nullptr)
            *result = r;
        return span.getMagnitude (0, n) == 0.0f;
    }
};

TEST_F (CabinetStageTest, SwitchFadesOutWaitsForTheNewConvolverAndFadesIn)
{
    // Four spans at the old setting come first, so that the switch starts from steady playing.
    prepare();
    for (int i = 0; i < 4; ++i)
        playSpan (512);
    set ("irChoice", 2.0f);

    struct Step
    {
        Phase phase;
        float gain;
        int slot;
    };
    // A 4096-sample response at 512-sample spans: eight silent spans.
    std::vector<Step> expected { { Phase::fadingOut, 0.5f, 1 }, { Phase::waiting, 0.0f, 1 } };
    // Phase, gain and slot are read after each span. A fade lasts 1024 samples, so one span of 512
    // moves the gain by 0.5. The slot changes in the third span, once the gain is zero, and the
    // tenth span is still silent although it already reports fadingIn with gain 0.
    for (int i = 0; i < 7; ++i)
        expected.push_back ({ Phase::waiting, 0.0f, 2 });
    expected.push_back ({ Phase::fadingIn, 0.0f, 2 });
    expected.push_back ({ Phase::fadingIn, 0.5f, 2 });
    expected.push_back ({ Phase::steady, 1.0f, 2 });

    int silentSpans = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        silentSpans += playSpan (512) ? 1 : 0;
        EXPECT_EQ (stage.getFadePhase(), expected[i].phase) << "span " << i;
        EXPECT_FLOAT_EQ (stage.getFadeGain(), expected[i].gain) << "span " << i;
        EXPECT_EQ (stage.getSlotInUse(), expected[i].slot) << "span " << i;
    }
    // Spans three to ten are silent: 8 * 512 = 4096 samples, just the length of the response, so
    // the new convolver has a full history when it becomes audible.
    EXPECT_EQ (silentSpans, 8);
}

TEST_F (CabinetStageTest, TinySpansNeitherShortenTheFadeNorStretchTheSilence)
{
    prepare();
    set ("irChoice", 3.0f);

    int samples = 0, silent = 0, fadeOutSamples = 0;
    while (samples < 20 * 512)
    {
        // A run of one-sample spans, as a burst of MIDI events makes, then whole blocks.
        const int n = samples < 3000 ? 1 : 512;
        // Taken before the span is played, as process may change both phase and slot. A steady
        // phase counts as well, because the very first span already starts the fade.
        const bool fadingOut = stage.getFadePhase() != Phase::waiting && stage.getSlotInUse() == 1;
        const bool quiet = playSpan (n);
        silent += quiet ? n : 0;
        fadeOutSamples += fadingOut && ! quiet ? n : 0;
        samples += n;
    }
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_EQ (stage.getSlotInUse(), 3);
    EXPECT_EQ (fadeOutSamples, 1024);
    EXPECT_GE (silent, 4096);
    // Silence ends at a span boundary, so it can overshoot by less than a block. Here 1024 of the
    // 3000 single samples go to the fade and 1976 are silent; five blocks of 512 then bring the
    // silence to 4536.
    EXPECT_LE (silent, 4096 + 512);
}

TEST_F (CabinetStageTest, RequestWithdrawnDuringTheFadeOutNeverSwitches)
{
    prepare();
    set ("irChoice", 2.0f);
    playSpan (512);
    EXPECT_EQ (stage.getFadePhase(), Phase::fadingOut);
    set ("irChoice", 1.0f);
    // The gain stood at 0.5, so half a fade brings it back to 1 within this one span, with no
    // silent wait, since the old convolver was never given up.
    EXPECT_FALSE (playSpan (512));
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_EQ (stage.getSlotInUse(), 1);
}

TEST_F (CabinetStageTest, CabinetOffFadesToTheDrySignalAtItsLevel)
{
    prepare();
    set ("irenable", 0.0f);
    // One silent span separates the two fades here, against eight in the switch between cabinets.
    const Phase phases[] { Phase::fadingOut, Phase::waiting, Phase::fadingIn, Phase::fadingIn, Phase::steady };
    for (const auto phase : phases)
    {
        playSpan (512);
        EXPECT_EQ (stage.getFadePhase(), phase);
    }
    EXPECT_FALSE (stage.isActive());

    juce::AudioBuffer<float> span (1, 64);
    for (int i = 0; i < 64; ++i)
        span.setSample (0, i, 0.25f);
    stage.process (span, 1, amp);
    // -6.5 dB is a factor of about 0.473, so 0.25 comes out near 0.118.
    EXPECT_NEAR (span.getSample (0, 63), 0.25f * std::pow (10.0f, -6.5f / 20.0f), 1e-6f);
}

TEST_F (CabinetStageTest, ChoiceRoundsToTheNearestSlot)
{
    irs.prepare (48000.0, 2);
    struct Case
    {
        float choice;
        bool userLoaded;
        int slot;
        bool active;
    };
    // Halves round up, so 2.5 selects slot 3. Slot 4 is selected even without a user file but
    // stays inactive. The case with a file has to be last, because the file remains loaded from
    // then on.
    for (const auto& c : { Case { 2.4f, false, 2, true }, Case { 2.5f, false, 3, true }, Case { 1.0f, false, 1, true },
                           Case { 4.0f, false, 4, false }, Case { 4.0f, true, 4, true } })
    {
        if (c.userLoaded)
        {
            ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("user.wav")));
        }
        // Straight into the raw value: the parameter itself only holds whole slots.
        processor.parameters.getRawParameterValue ("irChoice")->store (c.choice);
        // prepare takes over the choice at once, without a fade, so the slot can be checked before
        // any audio is played.
        stage.prepare (512, amp);
        EXPECT_EQ (stage.getSlotInUse(), c.slot) << c.choice;
        EXPECT_EQ (stage.isActive(), c.active) << c.choice;
    }
}

TEST_F (CabinetStageTest, FollowsAUserFileLoadedAndClearedWhilePlayingAndLetsGoOfTheOldOne)
{
    set ("irChoice", 4.0f);
    prepare();
    EXPECT_FALSE (stage.isActive());

    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("user.wav")));
    // Twenty spans are 10240 samples, room for both fades and the wait between them.
    for (int i = 0; i < 20; ++i)
        playSpan (512);
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_TRUE (stage.isActive());
    EXPECT_EQ (stage.getSlotInUse(), 4);

    // Clearing the path retires the convolver, but the stage may still be playing it. The spans
    // that follow let the fade finish and the stage drop its reference, and then the retired list
    // can be emptied.
    irs.restoreCustomIrPath ("");
    for (int i = 0; i < 20; ++i)
        playSpan (512);
    EXPECT_FALSE (stage.isActive());
    irs.reclaimRetiredUserConvolvers();
    EXPECT_EQ (irs.getNumRetiredUserConvolvers(), 0);
}

// The table is measured on the shipped models and the designed cabinets; the gain is its entry
// at the gain step (interpolated between eighths) plus the cabinet's balance, less 6.6 dB, and
// 6.5 dB down without a cabinet.
TEST_F (CabinetStageTest, FinalPathGainLevelsCabinetsAmpVariantsAndGainPositions)
{
    const auto& T = kFinalPathTransferMatchDb;
    struct Case
    {
        int r;
        bool playing;
        int variant;
        float position;
        float expectedDb;
    };
    // The table index is (position - 1) * 8: position 6.5 gives 44, and 3.0625 gives 16.5, the
    // mean of entries 16 and 17. Positions outside 1 to 9 are held at the ends, so 12 reads entry
    // 64 and 0.5 reads entry 0. The balance is 0 for cabinet 1, -0.3 dB for 2 and -0.35 dB for 3.
    // Slot 4 gets 0 dB whatever the table holds.
    const Case cases[] {
        { 0, true, 2, 5.0f, -6.5f },
        { 0, false, 0, 1.0f, -6.5f },
        { 2, false, 0, 1.0f, -6.385673f - 0.3f - 6.6f },
        { 4, true, 1, 3.0f, 0.0f },
        { 1, true, 0, 6.0f, T[1][0][40] - 6.6f },
        { 1, true, 0, 6.5f, T[1][0][44] - 6.6f },
        { 2, true, 1, 3.0625f, 0.5f * (T[2][1][16] + T[2][1][17]) - 0.3f - 6.6f },
        { 3, true, 3, 9.0f, T[3][3][64] - 0.35f - 6.6f },
        { 3, true, 3, 12.0f, T[3][3][64] - 0.35f - 6.6f },
        { 2, true, 1, 0.5f, T[2][1][0] - 0.3f - 6.6f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (CabinetStage::finalPathDb (c.r, { c.position, c.variant, c.playing }), c.expectedDb, 1e-4f)
            << "cabinet " << c.r << " variant " << c.variant << " position " << c.position;
    for (const auto& rows : T[0])
        for (const float value : rows)
            EXPECT_EQ (value, 0.0f) << "no cabinet needs no match";
}

TEST_F (CabinetStageTest, StereoCabinetNeedsTwoMicrophonesAStereoOutputAndADesignedCabinet)
{
    // Different distances and types give the microphones different responses; with equal ones the
    // comparison of the two channels below could not tell stereo from a copy.
    set ("cabMicStereo", 1.0f);
    set ("cabMic2Enabled", 1.0f);
    set ("cabMic2Distance", 40.0f);
    set ("cabMic2Type", 4.0f);

    CabinetStage::Result result;
    prepare();
    playSpan (512, 1, &result);
    EXPECT_TRUE (result.stereo);
    EXPECT_EQ (result.numProc, 2);
    // playSpan leaves channel 1 silent at the input, so any sound there has to come from channel
    // 0.
    EXPECT_GT (buffer.getMagnitude (1, 0, 512), 0.0f) << "a mono chain is copied to channel 1 first";
    EXPECT_GT (std::abs (buffer.getSample (0, 100) - buffer.getSample (1, 100)), 0.0f);

    // The microphones stay as they were; the single output alone turns stereo off.
    prepare (512, 1);
    playSpan (512, 1, &result);
    EXPECT_FALSE (result.stereo);
    EXPECT_EQ (result.numProc, 1);

    // Two outputs again and both microphones on, but a user file takes the place of the designed
    // cabinet, which is enough to keep the result mono.
    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("user.wav")));
    set ("irChoice", 4.0f);
    prepare();
    playSpan (512, 1, &result);
    EXPECT_EQ (stage.getSlotInUse(), 4);
    EXPECT_FALSE (result.stereo);
}

// Plays x through the stage in spans of the given lengths, in turn, and returns the output.
std::vector<float> playInSpans (CabinetStage& stage, const CabinetStage::AmpState& amp, std::vector<float> x,
                                const std::vector<int>& lengths)
{
    for (size_t start = 0, next = 0; start < x.size(); ++next)
    {
        // The lengths repeat from the start when they run out, and the last span is cut to what is
        // left. They have to be positive, as a zero would leave start where it is.
        const int n = std::min (lengths[next % lengths.size()], static_cast<int> (x.size() - start));
        float* channel = x.data() + start;
        juce::AudioBuffer<float> span (&channel, 1, n);
        stage.process (span, 1, amp);
        start += static_cast<size_t> (n);
    }
    return x;
}

// The stage playing a user file whose response is longer than the part played in short pieces.
class UserFileStageTest : public CabinetStageTest
{
protected:
    zorvamp::UserImpulseResponse response;

    void SetUp() override
    {
        // The base fixture is set up first, since writeIr and irs belong to it. The file is loaded
        // twice: response serves as the reference for convolved, and irs gets its own copy to
        // play.
        CabinetStageTest::SetUp();
        const auto file = writeIr ("long.wav", 2, 3000);
        ASSERT_TRUE (response.load (file));
        ASSERT_TRUE (irs.loadCustomIrFile (file));
        // Chosen before prepare, so the stage begins in slot 4 at full gain and the comparisons
        // need not allow for a fade.
        set ("irChoice", 4.0f);
        prepare();
    }

    // The first x.size() samples of x convolved with the response as the convolver holds it, in
    // double precision.
    std::vector<double> convolved (const std::vector<float>& x) const
    {
        // Channel 0 is enough, because these tests play a single channel. No gain is applied
        // either, in line with the 0 dB the final path test expects for slot 4.
        const auto* h = response.buffer.getReadPointer (0);
        const auto m = static_cast<size_t> (response.buffer.getNumSamples());
        std::vector<double> y (x.size(), 0.0);
        for (size_t i = 0; i < x.size(); ++i)
            for (size_t k = 0; k < m && k <= i; ++k)
                y[i] += static_cast<double> (h[k]) * x[i - k];
        return y;
    }
};

// Head and tail add up to the plain convolution, without a sample of delay, whatever the spans.
TEST_F (UserFileStageTest, ConvolvesWithoutDelayInSpansOfAnyLength)
{
    std::vector<float> x (6000);
    for (auto& sample : x)
        sample = random.nextFloat() - 0.5f;
    const auto expected = convolved (x);
    // The ten lengths add up to 932, so the pattern repeats more than six times and its boundaries
    // keep falling elsewhere. Lengths of 1 next to 512, the prepared maximum, mix the shortest and
    // longest spans. Output i is compared with sum i directly, so a delay of even one sample would
    // fail.
    const auto out = playInSpans (stage, amp, x, { 1, 3, 16, 17, 1, 100, 512, 1, 250, 31 });
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (out[i], expected[i], 1e-4) << "sample " << i;
}

// Bad values inside the convolver would play on for a response's length and spoil its output for
// good: the span that shows them comes out silent and the convolver starts again from silence.
TEST_F (UserFileStageTest, ValuesThatAreNotFiniteResetTheConvolver)
{
    // 1e38 is itself finite, close to the float limit of about 3.4e38, so looking for NaN and
    // infinity in the input would not catch it.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e38f })
    {
        SCOPED_TRACE (bad);
        std::vector<float> before (1024), spoiled (128), after (4000);
        for (auto* part : { &before, &spoiled, &after })
            for (auto& sample : *part)
                sample = random.nextFloat() - 0.5f;
        spoiled[40] = bad;
        spoiled[41] = -bad;

        // Fills the convolver with 1024 samples of history. If the reset kept any of it, the
        // comparison after the spoiled span would show it.
        playInSpans (stage, amp, before, { 128 });
        const auto silenced = playInSpans (stage, amp, spoiled, { 128 });
        // The 128 samples form one span, so even the 40 good samples ahead of the first bad value
        // have to come out as zero.
        EXPECT_TRUE (std::all_of (silenced.begin(), silenced.end(), [] (float y) { return y == 0.0f; }));

        const auto expected = convolved (after);
        // 4000 samples outlast the 3000-tap response, so anything left from before the reset would
        // have its whole length to appear in.
        const auto out = playInSpans (stage, amp, after, { 128 });
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_NEAR (out[i], expected[i], 1e-4) << "sample " << i;
    }
}
} // namespace
