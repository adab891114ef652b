// The amp stage inside the processor: windows built at preparation and on parameter changes,
// adopted by the audio thread, reclaimed by the timer; the latency it reports.
#include "support/AmpModelAssets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Collects log messages for as long as it lives. JUCE does not own the current logger, so the
// destructor must unregister it, or the next message would go to a destroyed object. It sets no
// logger instead of restoring an earlier one, so two of these must not overlap.
struct CapturedLog : juce::Logger
{
    juce::StringArray lines;
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
};

// One block of a quiet tone, as the host plays it; then what the message thread does.
void playBlock (KAVAMPAudioProcessor& processor, int n = 256)
{
    juce::AudioBuffer<float> block (2, n);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 2; ++ch)
            block.setSample (ch, i, 0.1f * std::sin (0.05f * static_cast<float> (i)));
    juce::MidiBuffer midi;
    // No message loop runs in between. The tests call handleUpdateNowIfNeeded and timerCallback
    // themselves, so each rebuild and clean-up happens at a known point.
    processor.processBlock (block, midi);
}

// The layout and the model source must be in place before prepareToPlay, which builds the first
// window from them.
void prepare (KAVAMPAudioProcessor& processor, int inputs, int outputs, double rate = 48000.0,
              ampModelLoading::AssetOpener assets = kavtest::fixtureAmpModels())
{
    ASSERT_TRUE (kavtest::setLayout (processor, inputs, outputs));
    processor.ampModelAssets = std::move (assets);
    processor.prepareToPlay (rate, 256);
}
} // namespace

TEST (AmpProcessor, ReportsTheRateIslandLatency)
{
    // Only 48 kHz adds no latency. Every rate gets a new processor, and no block is played, so the
    // value must be reported by preparation alone.
    const std::pair<double, int> cases[] { { 44100.0, 23 }, { 48000.0, 0 }, { 50000.0, 23 }, { 96000.0, 36 } };
    for (const auto& [rate, latency] : cases)
    {
        KAVAMPAudioProcessor processor;
        prepare (processor, 2, 2, rate);
        EXPECT_EQ (processor.getLatencySamples(), latency) << rate;
    }
}

TEST (AmpProcessor, WindowsFollowTheGainBankAndBoost)
{
    KAVAMPAudioProcessor processor;
    // Set before preparation, so the first window is already built around it: 4.4 rounds to centre
    // 4.
    kavtest::setParameter (processor, "ampProfile", 4.4f);
    prepare (processor, 1, 2);

    const auto first = processor.ampWindows.published();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->generation, 1u);
    EXPECT_EQ (first->centre, 4);
    EXPECT_EQ (first->slots[0].right, nullptr) << "mono buses load no right models";
    playBlock (processor);

    // Within the same whole position nothing is rebuilt.
    kavtest::setParameter (processor, "ampProfile", 4.2f);
    // Runs the pending asynchronous update right here. 4.2 still rounds to 4, so the very same
    // window object must remain published.
    processor.handleUpdateNowIfNeeded();
    EXPECT_EQ (processor.ampWindows.published(), first);

    kavtest::setParameter (processor, "ampProfile", 4.6f);
    processor.handleUpdateNowIfNeeded();
    const auto moved = processor.ampWindows.published();
    ASSERT_NE (moved, first);
    EXPECT_EQ (moved->generation, 2u);
    // 4.6 rounds to 5, which moves the window up by one: the old slot 1 becomes the new slot 0.
    // The pointers are equal because the loaded model is handed on, not read again.
    EXPECT_EQ (moved->slots[0].left, first->slots[1].left);
    EXPECT_TRUE (processor.isTimerRunning());

    // The audio thread moves on seamlessly; the next timer tick frees the old window and stops.
    std::weak_ptr<AmpModelWindow> old = first;
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 2u);
    // The tick comes after the block on purpose: an old window can only be reclaimed once the
    // audio thread has completed the change to its successor.
    processor.timerCallback();
    EXPECT_FALSE (processor.isTimerRunning());
    EXPECT_EQ (processor.ampWindows.retiredCount(), 0u);

    kavtest::setParameter (processor, "ampBank", 1.0f);
    kavtest::setParameter (processor, "ampBoost", 1.0f);
    // Both changes wait for one asynchronous update, so they are handled together.
    processor.handleUpdateNowIfNeeded();
    const auto boosted = processor.ampWindows.published();
    EXPECT_TRUE (boosted->bank && boosted->boost);
    EXPECT_EQ (boosted->generation, 3u) << "one rebuild for both switches";
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 2u) << "the dip has begun, the old window still plays";
    // Unlike a move along the gain, a change of bank or boost goes through a dip. One block of 256
    // samples is not enough for it; after five, 1280 samples, it is complete.
    for (int i = 0; i < 4; ++i)
        playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 3u);
}

TEST (AmpProcessor, AMissingModelKeepsThePreviousWindow)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "ampProfile", 2.0f);
    // The fixture leaves out one model, which the window for 2.0 does not need but the window for
    // 4.0 does.
    prepare (processor, 2, 2, 48000.0, kavtest::fixtureAmpModels ({ "amp05.nmod" }));
    const auto playing = processor.ampWindows.published();
    ASSERT_NE (playing, nullptr);

    CapturedLog log;
    kavtest::setParameter (processor, "ampProfile", 4.0f);
    processor.handleUpdateNowIfNeeded();
    EXPECT_EQ (log.lines, juce::StringArray { "KAV AMP amp window load failed for amp05.nmod" });
    // A window is published whole or not at all: one failed model keeps the old object, and the
    // generation stays at 1.
    EXPECT_EQ (processor.ampWindows.published(), playing);
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 1u);

    // Preparation without any model plays on without amp models.
    KAVAMPAudioProcessor empty;
    // This opener returns no stream for any name, so no window is ever published and processBlock
    // has to cope with a null one.
    prepare (empty, 2, 2, 48000.0, [] (const juce::String&) { return std::unique_ptr<juce::InputStream>(); });
    EXPECT_EQ (empty.ampWindows.published(), nullptr);
    playBlock (empty);
}

TEST (AmpProcessor, StereoBusesLoadRightModels)
{
    KAVAMPAudioProcessor processor;
    prepare (processor, 2, 2);
    EXPECT_TRUE (processor.ampWindows.published()->hasAllRightModels());

    // Turning "stereo" on while the buses are stereo but the window lacks right models loads
    // only those.
    KAVAMPAudioProcessor monoFirst;
    prepare (monoFirst, 1, 1);
    const auto mono = monoFirst.ampWindows.published();
    ASSERT_FALSE (mono->hasAllRightModels());
    // Changes the buses without preparing again, so the mono window stays until a parameter change
    // leads to a new check.
    ASSERT_TRUE (kavtest::setLayout (monoFirst, 2, 2));
    kavtest::setParameter (monoFirst, "stereo", 1.0f);
    monoFirst.handleUpdateNowIfNeeded();
    const auto stereo = monoFirst.ampWindows.published();
    ASSERT_NE (stereo, mono);
    EXPECT_TRUE (stereo->hasAllRightModels());
    // The left models are shared with the mono window, not loaded a second time.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (stereo->slots[i].left, mono->slots[i].left);
}
