// What the board parameter push hands to the pedals and effects each span.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using kavtest::setParameter;

class BoardPush : public testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 256); }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    void push() { processor.pushBoardParameters(); }

    KAVAMPAudioProcessor processor;
    grisal::dsp::PedalBoard& board = processor.pedalBoard;
    grisal::dsp::FxEcho& echo = processor.fxBoard.echo;
};

// A host clock that reports a tempo, or none.
struct FixedTempo : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

    std::optional<double> bpm;
};

TEST_F (BoardPush, PedalsPlayWhenSwitchedOnAndInTheChain)
{
    struct Case
    {
        int chainCode;
        std::array<bool, 10> playing;
    };
    const Case cases[] {
        { 801, { true, true, true, false } }, // fields 1, 2, 3, 0
        { 4369, { true } },                   // pedal 1 in every slot is still one pedal
        { 240, {} },                          // a field of 15 is an empty slot
        { 0x9A58, { false, false, false, false, true, false, false, true, true, true } },
    };
    for (const auto* id : { "p1On", "p2On", "p3On", "p5On", "zivIrodOn", "p9On", "p10On" })
        set (id, 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chainCode);
        set ("pedalChain", static_cast<float> (c.chainCode));
        push();
        EXPECT_EQ (board.chainCode, c.chainCode);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ (board.pedal (k).playing, c.playing[static_cast<size_t> (k)]) << "pedal " << k + 1;
    }

    // In the chain but switched off.
    set ("pedalChain", 801.0f);
    set ("p2On", 0.0f);
    push();
    EXPECT_FALSE (board.pedal (1).playing);
}

TEST_F (BoardPush, MercilessIsAFullyWetScreamTenDecibelsLouder)
{
    set ("p5Level", 0.8f);
    push();
    const auto& merciless = board.merciless;
    // The Scream's level at 0.8 with the drive's compensation, then +10 dB.
    const float drive = kavtest::rawValue (processor, "p5Drive");
    const float gain = 1.0f + (51000.0f + 500000.0f * drive) / 4700.0f;
    const float screamAt08 = std::pow (10.0f, (-12.0f + 16.0f * kavtest::rawValue (processor, "p5Level")) / 20.0f)
                             / (1.0f + 0.006f * gain) * 0.31062f;
    EXPECT_NEAR (merciless.levelTarget, screamAt08 * 3.1622777f, 1e-5f);
    EXPECT_EQ (merciless.mixTarget, 1.0f);
    EXPECT_FALSE (merciless.focus());

    // Unchanged knobs push nothing more.
    board.merciless.levelTarget = 0.0f;
    push();
    EXPECT_EQ (merciless.levelTarget, 0.0f);

    // A reset makes the next push write it again.
    board.merciless.reset();
    push();
    EXPECT_NEAR (merciless.levelTarget, screamAt08 * 3.1622777f, 1e-5f);

    // A push that finds the pedal already up to date (another push had written it, so the
    // pedal's own recompute is skipped) still leaves the trim applied once, not twice.
    BoardParameterPush another;
    another.push ({ processor.pedalControls, processor.effects, processor.expansion,
                    processor.parameters.getRawParameterValue ("pedalChain"),
                    processor.parameters.getRawParameterValue ("irenable") },
                  board, processor.fxBoard, 120.0);
    EXPECT_NEAR (merciless.levelTarget, screamAt08 * 3.1622777f, 1e-5f);
}

TEST_F (BoardPush, VorAndChorusConvertTheirKnobs)
{
    set ("pedalChain", static_cast<float> (9 | (10 << 4)));
    set ("p9On", 1.0f);
    set ("p9Sub", 0.5f);
    set ("p9Up", 0.5f);
    set ("p10On", 1.0f);
    set ("p10High", 1.0f);
    set ("p10Vibrato", 0.0f);
    set ("p10Level", 0.5f);
    push();

    const auto& vor = board.pog;
    EXPECT_NEAR (vor.subGain, 0.5f, 1e-6f);
    EXPECT_NEAR (vor.upGain, 0.5f, 1e-6f);
    EXPECT_NEAR (vor.dryGain, 2.0f * std::pow (kavtest::rawValue (processor, "p9Dry"), 2.0f), 1e-6f);
    EXPECT_NEAR (vor.dryGain, 1.0f, 1e-5f); // the default 0.707107

    const auto& chorus = board.zorvChorus;
    EXPECT_NEAR (chorus.target.dryGain, std::pow (10.0f, -0.7185903f), 1e-6f);
    EXPECT_NEAR (chorus.target.wetGain, std::pow (10.0f, -0.51471795f), 1e-6f);
    EXPECT_FLOAT_EQ (chorus.target.correlation, -0.21827467f);
    EXPECT_EQ (chorus.target.highSensitivity, 10.0f);
    EXPECT_EQ (chorus.target.vibrato, 0.0f);
    EXPECT_NEAR (chorus.target.level, 0.25f, 1e-6f);
    // The first push after a reset jumps the smoothed values to the targets.
    EXPECT_FALSE (chorus.snap);
    EXPECT_EQ (chorus.smoothed.dryGain, chorus.target.dryGain);

    // Switched off, they are left as they were.
    set ("p9On", 0.0f);
    set ("p9Sub", 0.0f);
    push();
    EXPECT_NEAR (vor.subGain, 0.5f, 1e-6f);
}

TEST_F (BoardPush, EchoTimeMixAndFeedback)
{
    struct Case
    {
        const char* what;
        float time;
        bool sync;
        double seconds;
    };
    const Case cases[] {
        { "free, shortest", 0.0f, false, 0.04 },
        { "free, longest", 1.0f, false, 1.2 },
        { "synced half beat at 120 bpm", 0.5f, true, 0.25 },
        { "synced 0.025 rounds to a sixteenth", 0.025f, true, 0.5 / 16.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        set ("fx1Time", c.time);
        set ("fx1Sync", c.sync ? 1.0f : 0.0f);
        push();
        EXPECT_NEAR (echo.delay, c.seconds * echo.sampleRate(), 0.05) << c.what;
    }

    set ("fx1Mix", 0.4f);
    set ("fx1Feedback", 1.0f);
    push();
    EXPECT_NEAR (echo.mix, 0.5f, 1e-5f);
    EXPECT_NEAR (echo.feedback, 0.99f, 1e-6f);
    set ("fx1Mix", 0.9f);
    push();
    EXPECT_EQ (echo.mix, 1.0f);
}

TEST_F (BoardPush, TempoComesFromTheHostWithinLimits)
{
    FixedTempo head;
    processor.setPlayHead (&head);
    struct Case
    {
        std::optional<double> bpm;
        double host, echoTempo;
    };
    const Case cases[] {
        { std::nullopt, 120.0, 120.0 }, // no tempo: the last one stays
        { 90.0, 90.0, 90.0 },           { 10.0, 10.0, 20.0 },
        { 500.0, 500.0, 400.0 },        { 0.5, 500.0, 400.0 }, // 1 bpm or less is no tempo
    };
    for (const auto& c : cases)
    {
        head.bpm = c.bpm;
        push();
        EXPECT_DOUBLE_EQ (processor.hostTempo.load(), c.host);
        EXPECT_DOUBLE_EQ (echo.tempo, c.echoTempo);
        EXPECT_FLOAT_EQ (processor.tempoReadout.load(), static_cast<float> (c.echoTempo));
    }
    processor.setPlayHead (nullptr);
}

TEST_F (BoardPush, LongestSyncedEchoStaysInsideItsLine)
{
    // Six beats at 20 bpm would be 18 s; the line holds six.
    FixedTempo head;
    head.bpm = 20.0;
    processor.setPlayHead (&head);
    set ("fx1Sync", 1.0f);
    set ("fx1Time", 1.0f);
    push();
    EXPECT_EQ (echo.delay, static_cast<float> (echo.lineLength() - 4));
    processor.setPlayHead (nullptr);
}

TEST_F (BoardPush, PostBypassSilencesTheDynamicsAndTheContour)
{
    set ("dechugOn", 1.0f);
    set ("dechugAmount", 0.5f);
    set ("deharshOn", 1.0f);
    set ("deharshAmount", 0.5f);
    set ("fx3On", 1.0f);
    push();
    const auto& post = processor.fxBoard.postDynamics;
    EXPECT_TRUE (post.dechugActive);
    EXPECT_TRUE (post.deharshActive);
    EXPECT_TRUE (processor.fxBoard.contour.enabled);
    EXPECT_NEAR (post.dechugDepthDb, -24.0f, 1e-4f);

    set ("postBypass", 1.0f);
    push();
    EXPECT_FALSE (post.dechugActive);
    EXPECT_FALSE (post.deharshActive);
    EXPECT_FALSE (processor.fxBoard.contour.enabled);
}
} // namespace
