/*
 * Plays noise through CabinetStage span by span and checks its fades between cabinets, the slot in
 * use, the level of the final path and when the output becomes stereo. A change goes from steady
 * through fading out, waiting in silence and fading in back to steady. The stage reads the
 * parameters while it processes or prepares, so a test sets a value and then plays spans to see it
 * take effect.
 */
#include "core/CabinetStage.h"

#include "core/CabinetTestSupport.h"

#include <cmath>

namespace
{
using Phase = CabinetStage::FadePhase;

class CabinetStageTest : public CabinetTest
{
protected:
    // The stage gets the raw parameter values, so a later set() reaches it without another call.
    // The members used here belong to the base class and so exist before the stage is built.
    CabinetStage stage { irs, processor.cabMicResponse, processor.parameters.getRawParameterValue ("irChoice"),
                         processor.parameters.getRawParameterValue ("irenable") };
    CabinetStage::AmpState amp;
    // A fixed seed gives the same noise in every run.
    juce::Random random { 3 };
    juce::AudioBuffer<float> buffer { 2, 512 };

    // The impulse responses are prepared before the stage that plays them, with the same block
    // size.
    void prepare (int block = 512, int outputs = 2)
    {
        irs.prepare (48000.0, block, outputs);
        irs.stopDelivery();
        stage.prepare (block, amp);
    }

    // One span of noise on channel 0 (channel 1 silent); true when the output is all zero.
    bool playSpan (int n, int numProc = 1, CabinetStage::Result* result = nullptr)
    {
        // This buffer only refers to the memory of the member buffer, so a test can look at the
        // output there after the call.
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

// The fade takes 1024 samples, so each span of 512 moves the gain by 0.5. Slot 1 is kept until the
// gain reaches 0; only then does slot 2 take over, and it runs unheard until its response is
// filled.
TEST_F (CabinetStageTest, SwitchFadesOutWaitsForTheNewConvolverAndFadesIn)
{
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
    for (int i = 0; i < 7; ++i)
        expected.push_back ({ Phase::waiting, 0.0f, 2 });
    // The silence ends with this span: the phase has already changed, but the gain is still 0.
    // With the seven before it that makes 8 * 512 = 4096 silent samples.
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
        // Must be read before the span is played, because playing it can change the phase. The
        // first span counts although the stage is still steady, as its fade begins there.
        const bool fadingOut = stage.getFadePhase() != Phase::waiting && stage.getSlotInUse() == 1;
        const bool quiet = playSpan (n);
        silent += quiet ? n : 0;
        fadeOutSamples += fadingOut && ! quiet ? n : 0;
        samples += n;
    }
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_EQ (stage.getSlotInUse(), 3);
    // Two spans of 512, the same length as with whole blocks. The silence is allowed one block
    // more than the response, since it may end only at the end of a span.
    EXPECT_EQ (fadeOutSamples, 1024);
    EXPECT_GE (silent, 4096);
    EXPECT_LE (silent, 4096 + 512);
}

// The first span takes the gain down to 0.5. With the old choice back, the second raises it to 1
// again from there, with no silence and no change of slot.
TEST_F (CabinetStageTest, RequestWithdrawnDuringTheFadeOutNeverSwitches)
{
    prepare();
    set ("irChoice", 2.0f);
    playSpan (512);
    EXPECT_EQ (stage.getFadePhase(), Phase::fadingOut);
    set ("irChoice", 1.0f);
    EXPECT_FALSE (playSpan (512));
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_EQ (stage.getSlotInUse(), 1);
}

TEST_F (CabinetStageTest, CabinetOffFadesToTheDrySignalAtItsLevel)
{
    prepare();
    set ("irenable", 0.0f);
    // There is only one waiting span here, not the eight of a change between cabinets, because the
    // dry signal has no response to fill.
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
    // The dry signal is lowered by 6.5 dB, a factor of about 0.473, so 0.25 comes out as about
    // 0.118.
    EXPECT_NEAR (span.getSample (0, 63), 0.25f * std::pow (10.0f, -6.5f / 20.0f), 1e-6f);
}

TEST_F (CabinetStageTest, ChoiceRoundsToTheNearestSlot)
{
    irs.prepare (48000.0, 512, 2);
    struct Case
    {
        float choice;
        bool userLoaded;
        int slot;
        bool active;
    };
    // Halves round up: 2.4 gives slot 2 and 2.5 gives slot 3. Slot 4 can be chosen without a user
    // file but is then not active. The case that loads one has to be last, as the file stays
    // loaded.
    for (const auto& c : { Case { 2.4f, false, 2, true }, Case { 2.5f, false, 3, true }, Case { 1.0f, false, 1, true },
                           Case { 4.0f, false, 4, false }, Case { 4.0f, true, 4, true } })
    {
        if (c.userLoaded)
        {
            ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("user.wav")));
        }
        // Straight into the raw value: the parameter itself only holds whole slots.
        processor.parameters.getRawParameterValue ("irChoice")->store (c.choice);
        // Preparing takes over the chosen slot at once, without a fade.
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
    // Twenty spans are more than the twelve that a complete change takes at this block size.
    for (int i = 0; i < 20; ++i)
        playSpan (512);
    EXPECT_EQ (stage.getFadePhase(), Phase::steady);
    EXPECT_TRUE (stage.isActive());
    EXPECT_EQ (stage.getSlotInUse(), 4);

    irs.restoreCustomIrPath ("");
    for (int i = 0; i < 20; ++i)
        playSpan (512);
    EXPECT_FALSE (stage.isActive());
    // A retired convolver can only go once the stage no longer holds it, so a count of 0 shows
    // that it let go.
    irs.reclaimRetiredUserConvolvers();
    EXPECT_EQ (irs.getNumRetiredUserConvolvers(), 0);
}

TEST_F (CabinetStageTest, FinalPathGainLevelsCabinetsAmpVariantsAndGainPositions)
{
    struct Case
    {
        int r;
        bool playing;
        int variant;
        float position;
        float expectedDb;
    };
    // Between whole positions the level is interpolated in dB: 6.5 lies halfway between -1.39101
    // and -4.4447, so about -2.918, and with -6.6 about -9.518. Position 12 gives the same as 9,
    // the end of its range.
    const Case cases[] {
        { 0, true, 2, 5.0f, -6.5f },
        { 0, false, 0, 1.0f, -6.5f },
        { 2, false, 0, 1.0f, -6.385673f - 0.3f - 6.6f },
        { 4, true, 1, 3.0f, 0.0f },
        { 1, true, 0, 6.0f, -1.39101f - 6.6f },
        { 1, true, 0, 6.5f, 0.5f * (-1.39101f - 4.4447f) - 6.6f },
        { 3, true, 3, 9.0f, -14.098f - 0.35f - 6.6f },
        { 3, true, 3, 12.0f, -14.098f - 0.35f - 6.6f },
        { 2, true, 1, 0.5f, -2.51807f - 0.3f - 6.6f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (CabinetStage::finalPathDb (c.r, { c.position, c.variant, c.playing }), c.expectedDb, 1e-4f)
            << "cabinet " << c.r << " variant " << c.variant << " position " << c.position;
}

TEST_F (CabinetStageTest, StereoCabinetNeedsTwoMicrophonesAStereoOutputAndADesignedCabinet)
{
    set ("cabMicStereo", 1.0f);
    set ("cabMic2Enabled", 1.0f);
    set ("cabMic2Distance", 40.0f);
    set ("cabMic2Type", 4.0f);

    CabinetStage::Result result;
    prepare();
    playSpan (512, 1, &result);
    EXPECT_TRUE (result.stereo);
    EXPECT_EQ (result.numProc, 2);
    EXPECT_GT (buffer.getMagnitude (1, 0, 512), 0.0f) << "a mono chain is copied to channel 1 first";
    // The second microphone has its own distance and type, so the two channels must differ.
    EXPECT_GT (std::abs (buffer.getSample (0, 100) - buffer.getSample (1, 100)), 0.0f);

    // The microphone settings are unchanged; one output channel alone is enough to keep the result
    // mono.
    prepare (512, 1);
    playSpan (512, 1, &result);
    EXPECT_FALSE (result.stereo);
    EXPECT_EQ (result.numProc, 1);

    // Back to two outputs, but a user file is a finished response, so the microphone settings do
    // not make it stereo.
    ASSERT_TRUE (irs.loadCustomIrFile (writeIr ("user.wav")));
    set ("irChoice", 4.0f);
    prepare();
    playSpan (512, 1, &result);
    EXPECT_EQ (stage.getSlotInUse(), 4);
    EXPECT_FALSE (result.stereo);
}
} // namespace
