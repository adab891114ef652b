// The amp stage inside the processor: windows built at preparation and on parameter changes,
// adopted by the audio thread, reclaimed by the timer; the latency it reports.
#include "support/AmpModelAssets.h"
#include "support/ProcessorHarness.h"

#include "neural/dsp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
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
    processor.processBlock (block, midi);
}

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
    for (const double rate : { 44100.0, 48000.0, 50000.0, 96000.0, 192000.0 })
    {
        KAVAMPAudioProcessor processor;
        prepare (processor, 2, 2, rate);
        ModelRateIsland island;
        island.prepare (rate, 48000.0, 256);
        EXPECT_EQ (processor.getLatencySamples(), island.getLatency()) << rate;
        EXPECT_EQ (processor.getLatencySamples() == 0, rate == 48000.0) << rate;
    }
}

TEST (AmpProcessor, WindowsFollowTheGainBankAndBoost)
{
    KAVAMPAudioProcessor processor;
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
    processor.handleUpdateNowIfNeeded();
    EXPECT_EQ (processor.ampWindows.published(), first);

    kavtest::setParameter (processor, "ampProfile", 4.6f);
    processor.handleUpdateNowIfNeeded();
    const auto moved = processor.ampWindows.published();
    ASSERT_NE (moved, first);
    EXPECT_EQ (moved->generation, 2u);
    EXPECT_EQ (moved->slots[0].left, first->slots[1].left);
    EXPECT_TRUE (processor.isTimerRunning());

    // The audio thread moves on seamlessly; the next timer tick frees the old window and stops.
    std::weak_ptr<AmpModelWindow> old = first;
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 2u);
    processor.timerCallback();
    EXPECT_FALSE (processor.isTimerRunning());
    EXPECT_EQ (processor.ampWindows.retiredCount(), 0u);

    kavtest::setParameter (processor, "ampBank", 1.0f);
    kavtest::setParameter (processor, "ampBoost", 1.0f);
    processor.handleUpdateNowIfNeeded();
    const auto boosted = processor.ampWindows.published();
    EXPECT_TRUE (boosted->bank && boosted->boost);
    EXPECT_EQ (boosted->generation, 3u) << "one rebuild for both switches";
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 2u) << "the dip has begun, the old window still plays";
    for (int i = 0; i < 4; ++i)
        playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 3u);
}

TEST (AmpProcessor, AMissingModelKeepsThePreviousWindow)
{
    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "ampProfile", 2.0f);
    prepare (processor, 2, 2, 48000.0, kavtest::fixtureAmpModels ({ "amp05.nmod" }));
    const auto playing = processor.ampWindows.published();
    ASSERT_NE (playing, nullptr);

    CapturedLog log;
    kavtest::setParameter (processor, "ampProfile", 4.0f);
    processor.handleUpdateNowIfNeeded();
    EXPECT_EQ (log.lines, juce::StringArray { "KAV AMP amp window load failed for amp05.nmod" });
    EXPECT_EQ (processor.ampWindows.published(), playing);
    playBlock (processor);
    EXPECT_EQ (processor.ampWindows.completedGeneration(), 1u);

    // Preparation without any model plays on without amp models.
    KAVAMPAudioProcessor empty;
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
    ASSERT_TRUE (kavtest::setLayout (monoFirst, 2, 2));
    kavtest::setParameter (monoFirst, "stereo", 1.0f);
    monoFirst.handleUpdateNowIfNeeded();
    const auto stereo = monoFirst.ampWindows.published();
    ASSERT_NE (stereo, mono);
    EXPECT_TRUE (stereo->hasAllRightModels());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (stereo->slots[i].left, mono->slots[i].left);
}

namespace
{
// A plucked string (Karplus-Strong, 110 Hz), plucked again every half second, peaking near -10 dBFS.
std::vector<float> pluckedString (double rate, int length)
{
    const int period = static_cast<int> (rate / 110.0);
    std::vector<float> line (static_cast<size_t> (period));
    juce::Random random (3);
    std::vector<float> out (static_cast<size_t> (length));
    size_t at = 0;
    for (int i = 0; i < length; ++i)
    {
        if (i % static_cast<int> (rate / 2.0) == 0)
        {
            float previous = 0.0f;
            for (auto& x : line)
                x = previous = 0.5f * previous + 0.3f * (random.nextFloat() - 0.5f);
        }
        const size_t next = (at + 1) % line.size();
        const float y = line[at];
        line[at] = 0.996f * 0.5f * (line[at] + line[next]);
        at = next;
        out[static_cast<size_t> (i)] = y;
    }
    return out;
}

// Plays the signal in blocks of 128, the gain set by `gainAt` (seconds) before each block and
// the message thread's rebuild running after it; returns the output.
template <typename GainAt> std::vector<float> render (const std::vector<float>& input, GainAt gainAt)
{
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    KAVAMPAudioProcessor processor;
    for (const auto* id : { "pedalbypass", "fxbypass", "gatebypass" })
        kavtest::setParameter (processor, id, 1.0f);
    kavtest::setParameter (processor, "irenable", 0.0f);
    kavtest::setParameter (processor, "ampProfile", gainAt (0.0));
    prepare (processor, 1, 1, rate, kavtest::shippedAmpModels());
    EXPECT_NE (processor.ampWindows.published(), nullptr);

    std::vector<float> output (input.size());
    juce::MidiBuffer midi;
    for (size_t start = 0; start + block <= input.size(); start += block)
    {
        kavtest::setParameter (processor, "ampProfile", gainAt (static_cast<double> (start) / rate));
        processor.handleUpdateNowIfNeeded();
        juce::AudioBuffer<float> span (1, block);
        span.copyFrom (0, 0, input.data() + start, block);
        processor.processBlock (span, midi);
        std::copy (span.getReadPointer (0), span.getReadPointer (0) + block,
                   output.begin() + static_cast<long> (start));
    }
    return output;
}

float largestJump (const std::vector<float>& x, size_t from)
{
    float jump = 0.0f;
    for (size_t i = from + 1; i < x.size(); ++i)
        jump = std::max (jump, std::abs (x[i] - x[i - 1]));
    return jump;
}
} // namespace

// A gain sweep from 1 to 9 and back moves through every window change (seamless moves and
// reference-level changes); it may not jump from one sample to the next by more than the same
// input does at any fixed gain.
TEST (AmpProcessor, GainSweepHasNoClick)
{
    constexpr double rate = 48000.0;
    const auto input = pluckedString (rate, static_cast<int> (2.0 * rate));
    constexpr size_t settled = 4096;

    float fixedLargest = 0.0f;
    for (float gain = 1.0f; gain <= 9.0f; gain += 0.5f)
        fixedLargest = std::max (fixedLargest, largestJump (render (input, [gain] (double) { return gain; }), settled));

    const auto sweep =
        render (input, [] (double t) { return static_cast<float> (1.0 + 8.0 * (1.0 - std::abs (t - 1.0))); });
    EXPECT_GT (fixedLargest, 0.0f);
    EXPECT_LE (largestJump (sweep, settled), fixedLargest);
}

// Freshly loaded models are settled before they play: silence in gives silence out from the
// first sample on, instead of the thump of layers starting from zeros.
TEST (AmpProcessor, StartsSilentOnSilence)
{
    for (const float gain : { 1.0f, 6.0f, 9.0f })
    {
        KAVAMPAudioProcessor processor;
        kavtest::setParameter (processor, "gatebypass", 1.0f);
        kavtest::setParameter (processor, "ampProfile", gain);
        prepare (processor, 2, 2, 44100.0, kavtest::shippedAmpModels());
        ASSERT_NE (processor.ampWindows.published(), nullptr);

        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        EXPECT_LT (block.getMagnitude (0, 256), 1e-3f) << gain;
    }
}

// Some hosts prepare off the message thread while it may be building a window for a parameter
// change; the build reads the rate and block size that preparation writes (a race that the
// thread sanitizer reports). Every model of the window that survives is set up for the last
// preparation.
TEST (AmpProcessor, PreparingOffTheMessageThreadWhileAWindowIsBuilt)
{
    KAVAMPAudioProcessor processor;
    prepare (processor, 2, 2);
    constexpr int lastBlock = 128;

    std::atomic<bool> preparing { true };
    std::thread host (
        [&]
        {
            for (int round = 0; round < 6; ++round)
                processor.prepareToPlay (48000.0, round == 5 ? lastBlock : 64 * (round + 1));
            preparing = false;
        });
    for (int round = 0; preparing; ++round)
    {
        kavtest::setParameter (processor, "ampProfile", 2.0f + static_cast<float> (round % 7));
        processor.handleUpdateNowIfNeeded();
        // Lets the preparing thread take the build lock between rebuilds.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    host.join();
    kavtest::setParameter (processor, "ampProfile", 5.0f);
    processor.handleUpdateNowIfNeeded();

    const auto window = processor.ampWindows.published();
    ASSERT_NE (window, nullptr);
    for (const auto& slot : window->slots)
        EXPECT_EQ (slot.left->mMaxBufferSize, ampModelLoading::modelBlockFor (48000.0, lastBlock));
}
