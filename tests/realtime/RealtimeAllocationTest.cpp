// Nothing under processBlock may touch the heap. The scenarios play a prepared processor for a
// few seconds with parameters moving, MIDI arriving and blocks and spans of changing sizes, and
// count every allocation and free the audio thread makes. Add a scenario for every new way of
// playing; add the parameters a new stage reads to the automation.
#include "core/amp/ModelRateIsland.h"
#include "core/chain/NoiseGate.h"
#include "core/chain/TunerPath.h"
#include "dsp/common/SampleGuard.h"
#include "neural/dsp.h"
#include "pitch/Transpose.h"
#include "pitch/Voice.h"
#include "support/AllocationCounter.h"
#include "support/AmpModelAssets.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using kavtest::ScopedAllocationCount;

// One parameter and the values it is given in turn. The values are in the parameter's own range;
// play converts them to the 0 to 1 range that the host interface expects.
struct Automation
{
    const char* id;
    std::vector<float> values;
};

// Parameters stepped through while playing; each step lands on the next value of its list.
const std::vector<Automation> automation {
    { "input", { 0.0f, 6.0f, -12.0f } },
    { "output", { 0.0f, -6.0f, 3.0f } },
    { "pre", { 0.0f, 6.0f } },
    { "gate", { -66.6f, -30.0f, -100.0f, 0.0f } },
    { "gatebypass", { 0.0f, 1.0f, 0.0f } },
    { "bypass", { 0.0f, 1.0f, 0.0f, 0.0f } },
    { "ampbypass", { 0.0f, 1.0f, 0.0f } },
    { "pedalbypass", { 0.0f, 1.0f, 0.0f, 0.0f } },
    { "fxbypass", { 0.0f, 1.0f, 0.0f, 0.0f } },
    { "pedalChain", { 1.0f, 801.0f, 4369.0f, 0x9A51, 0x4321, 0x7653, 0.0f, 0x6215 } },
    { "p1On", { 1.0f, 0.0f } },
    { "p1Mode", { 0.0f, 1.0f } },
    { "p2On", { 1.0f, 0.0f } },
    { "p2Mode", { 1.0f, 0.0f } },
    { "p2Dist", { 0.5f, 1.0f, 0.0f } },
    { "p3On", { 1.0f, 0.0f, 1.0f } },
    { "p3Mode", { 0.0f, 1.0f } },
    { "p3Burn", { 0.0f, 0.8f } },
    { "p4On", { 1.0f, 0.0f } },
    { "p4Mode", { 1.0f, 0.0f } },
    { "p4High", { 0.5f, 1.0f } },
    { "p5On", { 1.0f, 0.0f } },
    { "p5Level", { 0.75f, 0.8f } },
    { "p6On", { 1.0f, 1.0f, 0.0f } },
    { "p6Push", { 0.0f, 1.0f } },
    { "p7On", { 1.0f, 0.0f } },
    { "p7Crunch", { 0.0f, 1.0f } },
    { "p7Scoop", { 1.0f, 0.0f } },
    { "p7Filter", { 0.5f, 0.1f } },
    { "p9On", { 1.0f, 0.0f } },
    { "p9Sub", { 0.5f, 0.2f } },
    { "p10On", { 1.0f, 0.0f } },
    { "p10Vibrato", { 0.0f, 1.0f } },
    { "p10High", { 0.0f, 1.0f, 1.0f } },
    { "fx1On", { 1.0f, 0.0f } },
    { "fx1Time", { 0.35f, 1.0f, 0.0f } },
    { "fx1Sync", { 0.0f, 1.0f } },
    { "fx1Feedback", { 0.35f, 1.0f } },
    { "fx1Tone", { 0.5f, 0.0f, 1.0f } },
    { "fx1PingPong", { 1.0f, 0.0f } },
    { "fx1Width", { 1.0f, 0.2f } },
    { "fx1Mod", { 1.0f, 0.0f } },
    { "fx1Lofi", { 1.0f, 0.0f } },
    { "fxEchoStereo", { 1.0f, 0.0f } },
    { "fx2On", { 1.0f, 0.0f } },
    { "fx2Shimmer", { 0.0f, 0.6f } },
    { "fx2Type", { 1.0f, 2.0f, 0.0f, 3.0f } },
    { "fx2Decay", { 0.5f, 1.0f } },
    { "fx2Tone", { 0.5f, 0.1f } },
    { "fx2Dark", { 1.0f, 0.0f } },
    { "fx2Reverse", { 1.0f, 0.0f } },
    { "fxChamberStereo", { 1.0f, 0.0f } },
    { "fx3On", { 1.0f, 0.0f } },
    { "fx3b1k", { 0.0f, 6.0f, -6.0f } },
    { "fx3b16k", { 12.0f, 0.0f } },
    { "eqHighPass", { 20.0f, 200.0f } },
    { "eqLowPass", { 20000.0f, 5000.0f } },
    { "postBypass", { 0.0f, 1.0f, 0.0f } },
    { "dechugOn", { 1.0f, 0.0f } },
    { "dechugAmount", { 0.5f, 0.0f } },
    { "dechugBand", { 315.0f, 120.0f } },
    { "deharshOn", { 1.0f, 0.0f } },
    { "deharshAmount", { 0.8f, 0.0f } },
    { "deharshBand", { 4000.0f, 12000.0f } },
    { "transpose", { 0.0f, 5.0f, -12.0f } },
    { "transposeon", { 0.0f, 1.0f } },
    { "eq_low", { 0.0f, 6.0f } },
    { "eq_mid", { 0.0f, -6.0f } },
    { "tight", { 0.0f, 0.7f } },
    { "tame", { 0.0f, 0.5f } },
    { "presence", { 0.0f, 6.0f } },
    { "depth", { 0.5f, 1.0f } },
    { "ampProfile", { 6.0f, 1.0f, 4.5f, 9.0f } },
    { "ampBank", { 0.0f, 1.0f } },
    { "ampBoost", { 0.0f, 1.0f } },
    { "stereo", { 0.0f, 1.0f } },
    { "irenable", { 1.0f, 0.0f } },
    { "irChoice", { 1.0f, 2.0f, 3.0f, 4.0f } },
    // Each microphone change has the designer worker send three new responses to the audio thread.
    { "cabMic1Distance", { 0.0f, 40.0f, 90.0f } },
    { "cabMic1Level", { 0.0f, -6.0f } },
    { "cabMic1Type", { 0.0f, 3.0f, 5.0f } },
    { "cabMic2Enabled", { 0.0f, 1.0f } },
    { "cabMicStereo", { 0.0f, 1.0f, 1.0f } },
    { "cabMic2Phase", { 0.0f, 1.0f } },
    { "cabMic1OffAxis", { 0.0f, 1.0f } },
    { "cabMic1Enabled", { 1.0f, 1.0f, 0.0f } },
};

// A channel layout, a sample rate and the block size given to prepareToPlay. The blocks that play
// sends are drawn from 1 to twice that size.
struct Scenario
{
    const char* name;
    int inputs;
    int outputs;
    double rate;
    int block;
};

// The prepared sizes run from 1 to 512, so the host blocks range from one or two samples in the
// last entry up to 1024 in the third.
const Scenario scenarios[] {
    { "stereo at 48 kHz in blocks of 128", 2, 2, 48000.0, 128 },
    { "mono into stereo at 44.1 kHz in blocks of 64", 1, 2, 44100.0, 64 },
    { "mono at 96 kHz in blocks of 512", 1, 1, 96000.0, 512 },
    { "stereo at 22.05 kHz in blocks of 1", 2, 2, 22050.0, 1 },
};

// Plays `seconds` of a noisy guitar-like signal. Host blocks run from 1 to twice the prepared size
// (the driver splits them), carry MIDI at random positions, sometimes arrive with one channel
// only or with a sample that is not a number, infinite or absurdly large, and the tuner is
// switched now and then. `steps` are the parameters stepped through.
kavtest::AllocationCounts play (KAVAMPAudioProcessor& processor, const Scenario& scenario, double seconds,
                                const std::vector<Automation>& steps = automation)
{
    // The seed is fixed, so block lengths, noise and MIDI positions repeat exactly from run to
    // run, and a count that isn't zero can be reproduced.
    std::mt19937 random (1234);
    const int maxBlock = 2 * scenario.block;
    std::uniform_int_distribution<int> blockLength (1, maxBlock);
    std::uniform_real_distribution<float> noise (-0.02f, 0.02f);

    // Sized for the longest block and two channels up front. The host blocks below only point into
    // it, whatever their length or channel count.
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // Looked up before playing: a host holds its parameter objects, it does not search for them.
    std::vector<juce::RangedAudioParameter*> parameters;
    // Kept in the same order as steps, so one index finds both the parameter and its values. Every
    // id must exist in the processor, because the loop uses the pointers without a check.
    for (const auto& a : steps)
        parameters.push_back (processor.parameters.getParameter (a.id));

    kavtest::AllocationCounts total;
    const auto totalSamples = static_cast<int> (seconds * scenario.rate);
    size_t step = 0;
    double phase = 0.0;
    for (int done = 0, blockIndex = 0; done < totalSamples; ++blockIndex)
    {
        // The last block is cut to what is left, so done ends exactly on totalSamples.
        const int n = juce::jmin (blockLength (random), totalSamples - done);
        for (int i = 0; i < n; ++i)
        {
            // The envelope starts again every 40000 samples, having fallen to about 0.14 by then.
            // The signal thus passes through loud attacks and quieter tails instead of staying at
            // one level.
            const float pluck =
                0.4f * static_cast<float> (std::sin (phase)) * std::exp (-0.00005f * ((done + i) % 40000));
            phase += 2.0 * juce::MathConstants<double>::pi * 196.0 / scenario.rate;
            buffer.setSample (0, i, pluck + noise (random));
            // The second channel is quieter and has noise of its own, so the input isn't dual
            // mono.
            buffer.setSample (1, i, 0.7f * pluck + noise (random));
        }
        // Happens on blocks 7, 36, 65 and so on. The channel repeats after two such blocks and the
        // kind of value after three, so six of them cover every pairing: block 7 puts a NaN in
        // channel 0, block 36 an infinity in channel 1, block 65 the huge value in channel 0.
        if (blockIndex % 29 == 7)
        {
            const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                1e30f };
            buffer.setSample ((blockIndex / 29) % 2, n / 2, bad[(blockIndex / 29) % 3]);
        }

        // The events are written before the counter opens, so storage that the MIDI buffer might
        // need for them isn't charged to the processor.
        midi.clear();
        // Adds none to three events. Odd e gives a note and even e a controller message, so a
        // block with three carries two notes and one controller. The remainder by 128 keeps the
        // controller value within the MIDI range, as positions can go beyond it.
        for (int e = blockIndex % 4; e > 0; --e)
        {
            const int position = std::uniform_int_distribution<int> (0, n - 1) (random);
            midi.addEvent (e % 2 == 0 ? juce::MidiMessage::controllerEvent (1, 7, position % 128)
                                      : juce::MidiMessage::noteOn (1, 60, 0.8f),
                           position);
        }

        float* channels[] { buffer.getWritePointer (0), buffer.getWritePointer (1) };
        // The processor works in place, so the buffer needs as many channels as the larger of
        // inputs and outputs: mono into stereo gets two. Blocks 5, 42, 79 and so on bring a single
        // channel whatever the layout.
        const int hostChannels = blockIndex % 37 == 5 ? 1 : juce::jmax (scenario.inputs, scenario.outputs);
        juce::AudioBuffer<float> hostBlock (channels, hostChannels, n);

        {
            // Covers the parameter change and the tuner switch as well as processBlock, because
            // automation can arrive on the audio thread too.
            const ScopedAllocationCount count;
            if (blockIndex % 3 == 0)
            {
                // Every third block changes one parameter. The remainder of step picks the
                // parameter, and the quotient picks the value, so the whole list is gone through
                // once before any parameter takes its second value. With a list of 15, step 17
                // sets entry 2 to its value 1.
                const auto index = step % steps.size();
                const auto& values = steps[index].values;
                auto* parameter = parameters[index];
                parameter->setValueNotifyingHost (
                    parameter->convertTo0to1 (values[(step / steps.size()) % values.size()]));
                ++step;
            }
            // Switches on blocks 150, 350, 550 and so on, so each state lasts for 200 blocks.
            if (blockIndex % 200 == 150)
                processor.tunerActive = ! processor.tunerActive.load();

            processor.processBlock (hostBlock, midi);

            // Read while the counter is still in scope; the totals gather what each block adds.
            const auto counts = count.counts();
            total.allocations += counts.allocations;
            total.frees += counts.frees;
        }
        done += n;
    }
    return total;
}

// Keeps the compiler from leaving out an allocation it can see is unused.
void keep (const void* p)
{
    // The statement emits no instruction, but it tells the compiler that p is used and that memory
    // may be read or changed, so the allocation behind p has to take place.
    asm volatile("" : : "r"(p) : "memory");
}

// Checks the measuring tool itself. The other tests expect zero, which a counter that saw nothing
// would also report.
TEST (RealtimeAllocation, CounterSeesOperatorNewAndTheFrameworksHeapBlocks)
{
    kavtest::AllocationCounts counts;
    {
        const ScopedAllocationCount count;
        auto* value = new int (1);
        keep (value);
        delete value;
        // The framework's heap block gets its memory from the C allocation functions and not from
        // operator new, so this pair covers the second route to the heap.
        juce::HeapBlock<float> block (64);
        keep (block.get());
        // Freed by hand so that the release falls before the counts are read; the destructor would
        // run too late.
        block.free();
        // Copied out so that the expectations run after the counter has closed and their own
        // allocations can't matter.
        counts = count.counts();
    }
    EXPECT_EQ (counts.allocations, 2u);
    EXPECT_EQ (counts.frees, 2u);
}

TEST (RealtimeAllocation, ProcessBlockNeverTouchesTheHeap)
{
    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        // A new processor for each scenario, so no layout or parameter value carries over from the
        // one before. The layout must be accepted before prepareToPlay.
        KAVAMPAudioProcessor processor;
        ASSERT_TRUE (kavtest::setLayout (processor, scenario.inputs, scenario.outputs));
        processor.prepareToPlay (scenario.rate, scenario.block);

        const auto counts = play (processor, scenario, 3.0);
        EXPECT_EQ (counts.allocations, 0u);
        EXPECT_EQ (counts.frees, 0u);

        // Preparing again, as hosts do on a settings change, keeps it that way.
        processor.releaseResources();
        processor.prepareToPlay (scenario.rate, scenario.block);
        // This run starts again from the first seed and the first step, but the parameters and the
        // tuner switch keep the state in which the first run left them.
        const auto again = play (processor, scenario, 0.5);
        EXPECT_EQ (again.allocations, 0u);
        EXPECT_EQ (again.frees, 0u);
    }
}

// The amp windows change under the audio thread: a gain sweep across all nine positions and
// back, bank and boost flips and the stereo switch, with the input moving between dual mono and
// stereo. As in a host, the audio runs on its own thread while the message thread builds and
// frees windows.
TEST (RealtimeAllocation, AmpWindowChangesNeverTouchTheHeap)
{
    // Filled in on the audio thread and examined on the main thread, so that the expectations run
    // in the test's own thread.
    struct Result
    {
        double rate;
        kavtest::AllocationCounts counts;
        std::uint64_t completedGeneration = 0;
    };
    // Needs no lock: the audio thread alone writes to it, and the main thread reads it only after
    // the join.
    std::vector<Result> results;

    std::thread audio (
        [&results]
        {
            for (const double rate : { 48000.0, 44100.0 })
            {
                constexpr int block = 256;
                KAVAMPAudioProcessor processor;
                kavtest::setLayout (processor, 2, 2);
                // Assigned before prepareToPlay, so the fixture models are in place when the
                // processor is prepared.
                processor.ampModelAssets = kavtest::fixtureAmpModels();
                processor.prepareToPlay (rate, block);

                auto* gain = processor.parameters.getParameter ("ampProfile");
                auto* bank = processor.parameters.getParameter ("ampBank");
                auto* boost = processor.parameters.getParameter ("ampBoost");
                auto* stereo = processor.parameters.getParameter ("stereo");

                juce::AudioBuffer<float> buffer (2, block);
                juce::MidiBuffer midi;
                Result result { rate, {}, 0 };
                // Four seconds of audio: 750 blocks at 48 kHz and 689 at 44.1 kHz, or two full
                // sweeps of the gain.
                const int blocks = static_cast<int> (4.0 * rate / block);
                for (int b = 0; b < blocks; ++b)
                {
                    for (int i = 0; i < block; ++i)
                    {
                        const float x = 0.3f * std::sin (0.03f * static_cast<float> (b * block + i));
                        buffer.setSample (0, i, x);
                        // Forty blocks with equal channels alternate with forty in which the
                        // second has half the level.
                        buffer.setSample (1, i, (b / 40) % 2 == 0 ? x : 0.5f * x);
                    }

                    // 1 to 9 and back every 2 seconds, as automation on the audio thread. Not counted:
                    // the framework's parameter tree posts a message to the message thread for every
                    // change made off it, and its queue allocates for each post on this platform.
                    const float phase = std::fmod (static_cast<float> (b * block) / static_cast<float> (rate), 2.0f);
                    // A triangle over two seconds: phase 0 gives 1, phase 1 gives 9, and phase 1.5
                    // gives 5 on the way down.
                    gain->setValueNotifyingHost (gain->convertTo0to1 (1.0f + 8.0f * (1.0f - std::abs (phase - 1.0f))));
                    // The three switches flip at intervals of 150, 220 and 90 blocks with
                    // different offsets, so the flips drift against each other and against the
                    // sweep, and many combinations come up.
                    if (b % 150 == 75)
                        bank->setValueNotifyingHost (bank->getValue() > 0.5f ? 0.0f : 1.0f);
                    if (b % 220 == 110)
                        boost->setValueNotifyingHost (boost->getValue() > 0.5f ? 0.0f : 1.0f);
                    if (b % 90 == 45)
                        stereo->setValueNotifyingHost (stereo->getValue() > 0.5f ? 0.0f : 1.0f);

                    {
                        const ScopedAllocationCount count;
                        processor.processBlock (buffer, midi);
                        result.counts.allocations += count.counts().allocations;
                        result.counts.frees += count.counts().frees;
                    }
                    // Leaves the message thread time for its rebuilds, as a host's audio callback does.
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
                // Read before releaseResources, while the processor is still in its playing state.
                result.completedGeneration = processor.ampWindows.completedGeneration();
                results.push_back (result);
                processor.releaseResources();
            }
            // Comes after both rates are done and lets runDispatchLoop return on the main thread.
            // Without it the test would never reach the join.
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    // The main thread serves as the message thread here. It has to dispatch while the audio plays,
    // or work posted to it would wait and no rebuild could run there.
    juce::MessageManager::getInstance()->runDispatchLoop();
    audio.join();

    ASSERT_EQ (results.size(), 2u);
    for (const auto& result : results)
    {
        SCOPED_TRACE (result.rate);
        EXPECT_EQ (result.counts.allocations, 0u);
        EXPECT_EQ (result.counts.frees, 0u);
        // A sweep in which no window was completed would pass the heap checks without testing
        // them, so more than ten are required.
        EXPECT_GT (result.completedGeneration, 10u) << "windows were adopted";
    }
}

// A user file loaded on another thread while the user convolver plays: the replaced convolver
// must not be freed by the audio thread when it lets go of it.
TEST (RealtimeAllocation, ReplacingTheUserImpulseResponseWhilePlayingStaysOffTheAudioHeap)
{
    // The random part of the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("kav-realtime-ir-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());
    std::vector<juce::File> files;
    for (int i = 0; i < 4; ++i)
    {
        // The lengths go from 4800 to 19200 samples, or 0.1 to 0.4 seconds at 48 kHz, so
        // consecutive loads differ in size as well as in content.
        juce::AudioBuffer<float> ir (2, 4800 * (i + 1));
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < ir.getNumSamples(); ++k)
                ir.setSample (ch, k, std::exp (-k / 900.0f) * (k % 3 == 0 ? 0.5f : -0.2f));
        files.push_back (folder.getChildFile ("ir" + juce::String (i) + ".wav"));
        juce::WavAudioFormat wav;
        // The writer owns the output stream. Both go at the end of the loop body, which completes
        // and closes the file before anything loads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (files.back()), 48000.0, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (ir, 0, ir.getNumSamples());
    }

    KAVAMPAudioProcessor processor;
    kavtest::setParameter (processor, "irChoice", 4.0f);
    // Loaded before playback starts, so a response is already there for the loader to replace.
    ASSERT_TRUE (processor.cabinetIrs.loadCustomIrFile (files[0]));
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> playing { true };
    std::thread loader (
        [&]
        {
            // Starts at 1 because file 0 is already loaded. The 23 pauses add up to at least 345
            // ms, so the loads are spread over much of the 600 ms of playing, and playing cuts
            // them short if loading is slow.
            for (int round = 1; round < 24 && playing; ++round)
            {
                processor.cabinetIrs.loadCustomIrFile (files[static_cast<size_t> (round) % files.size()]);
                std::this_thread::sleep_for (std::chrono::milliseconds (15));
            }
        });

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    kavtest::AllocationCounts total;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (600);
    while (std::chrono::steady_clock::now() < end)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                block.setSample (ch, i, 0.1f * static_cast<float> (std::sin (i * 0.05)));
        // The loader allocates and frees during the same period, so the zero counts rely on the
        // counter seeing the calling thread alone.
        const ScopedAllocationCount count;
        processor.processBlock (block, midi);
        total.allocations += count.counts().allocations;
        total.frees += count.counts().frees;
    }
    // The loader must have ended before the folder is deleted, as it reads from there, and before
    // the processor is destroyed.
    playing = false;
    loader.join();

    EXPECT_EQ (total.allocations, 0u);
    EXPECT_EQ (total.frees, 0u);
    folder.deleteRecursively();
}

// The chain's entry keeps bad samples out; should they arise inside a stage anyway, the stage
// starts again from silence, and that must not touch the heap either.
TEST (RealtimeAllocation, StagesRecoverFromValuesThatAreNotFiniteWithoutTheHeap)
{
    KAVAMPAudioProcessor processor;
    ASSERT_TRUE (kavtest::setLayout (processor, 2, 2));
    processor.ampModelAssets = kavtest::fixtureAmpModels();
    processor.prepareToPlay (44100.0, 128);

    ModelRateIsland island;
    // Converts between a 44.1 kHz host and a 48 kHz model. A block of 128 becomes about 139.3
    // samples at the model's rate, which is why the model below is prepared for 160 and not 128.
    island.prepare (44100.0, 48000.0, 128);
    neural::DSP passThrough (1, 1, 48000.0);
    passThrough.SetMaxBufferSize (160);

    juce::AudioBuffer<float> span (2, 128);
    // Rewrites both channels in full, which also removes whatever the stage before left there.
    // Every fourth round then gets one bad sample in the middle: round 0 an infinity in channel 0,
    // round 4 a NaN in channel 1, round 8 a NaN in channel 0, round 12 an infinity in channel 1.
    // The three clean rounds between them let a stage play on after its restart.
    const auto spoil = [&span] (int round)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                span.setSample (ch, i, 0.1f * std::sin (0.05f * static_cast<float> (i)));
        if (round % 4 == 0)
            span.setSample (round % 8 == 0 ? 0 : 1, 60,
                            round % 3 == 0 ? std::numeric_limits<float>::infinity()
                                           : std::numeric_limits<float>::quiet_NaN());
    };

    kavtest::AllocationCounts total;
    for (int round = 0; round < 64; ++round)
    {
        // The counted part includes spoil, so that function must stay off the heap as well.
        const ScopedAllocationCount count;
        // Called again ahead of the later stages, so that they meet the bad sample itself and not
        // the output of a stage that has already dealt with it. The tone and voicing filters share
        // one call because they work on different channels.
        spoil (round);
        island.process (passThrough, span.getWritePointer (0), 128);
        spoil (round);
        processor.toneFilters.process (0, span.getWritePointer (0), 128);
        processor.voicingFilters.process (1, span.getWritePointer (1), 128);
        spoil (round);
        processor.cabinetStage.process (span, 2, { 5.0f, 0, true });
        total.allocations += count.counts().allocations;
        total.frees += count.counts().frees;
        // Must hold even in the round that brought the bad sample, so the cabinet stage has to
        // deal with it within the same block. The totals are already taken, so the check itself
        // isn't counted.
        ASSERT_TRUE (grisal::dsp::sampleGuard::allFinite (span, 2, 128)) << round;
    }
    EXPECT_EQ (total.allocations, 0u);
    EXPECT_EQ (total.frees, 0u);
}

// Channel counts alternate between one and two, and the lengths jump between 1 and the prepared
// 256: 1, 38, 75 and so on, wrapping round to 4 in round 7. State kept for one channel count thus
// has to serve the other on the very next call.
TEST (RealtimeAllocation, NoiseGateSwitchesBetweenMonoAndStereoWithoutTheHeap)
{
    NoiseGate gate;
    gate.prepare (48000.0, 256, -66.6f);
    juce::AudioBuffer<float> stereo (2, 256);
    stereo.clear();

    // Covers the whole loop, including the span built in each round. That span only refers to the
    // channels of the buffer above and takes no sample storage.
    const ScopedAllocationCount count;
    for (int round = 0; round < 50; ++round)
    {
        const int channels = round % 2 + 1;
        const int n = 1 + (round * 37) % 256;
        juce::AudioBuffer<float> span (stereo.getArrayOfWritePointers(), channels, n);
        gate.process (span, channels, n);
    }
    EXPECT_EQ (count.counts().allocations, 0u);
    EXPECT_EQ (count.counts().frees, 0u);
}

// Every effect playing at once, shimmer, reverse and the deharsher's analysis included, in the
// smallest and a large span, mono and stereo.
TEST (RealtimeAllocation, EveryEffectPlayingStaysOffTheHeap)
{
    const std::pair<const char*, float> settings[] {
        { "fx1On", 1.0f },    { "fx1Feedback", 0.9f },  { "fx1Mod", 1.0f },       { "fx1Lofi", 1.0f },
        { "fx2On", 1.0f },    { "fx2Shimmer", 1.0f },   { "fx2Reverse", 1.0f },   { "fx2Dark", 1.0f },
        { "fx3On", 1.0f },    { "fx3b250", 6.0f },      { "eqLowPass", 9000.0f }, { "eqHighPass", 90.0f },
        { "dechugOn", 1.0f }, { "dechugAmount", 0.7f }, { "deharshOn", 1.0f },    { "deharshAmount", 0.9f },
    };
    // The smallest span is played in stereo and the large one in mono.
    for (const auto& [rate, block, channels] : { std::tuple { 48000.0, 1, 2 }, std::tuple { 44100.0, 512, 1 } })
    {
        SCOPED_TRACE (block);
        KAVAMPAudioProcessor processor;
        ASSERT_TRUE (kavtest::setLayout (processor, channels, channels));
        // Set before prepareToPlay and left alone afterwards, so this test measures steady
        // playing; the automated scenarios measure the changes.
        for (const auto& [id, value] : settings)
            kavtest::setParameter (processor, id, value);
        processor.prepareToPlay (rate, block);

        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        std::mt19937 random (9);
        std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
        const ScopedAllocationCount count;
        // Half a second of audio: 24000 calls of one sample in the first case, 44 calls of 512 in
        // the second.
        for (int done = 0; done < static_cast<int> (rate / 2); done += block)
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < block; ++i)
                    buffer.setSample (c, i, noise (random));
            processor.processBlock (buffer, midi);
        }
        EXPECT_EQ (count.counts().allocations, 0u);
        EXPECT_EQ (count.counts().frees, 0u);
    }
}

// The circuit model, the octave and the chorus on the board with another pedal, switched on and
// off, moved between slots and their knobs and switches turned while they play.
TEST (RealtimeAllocation, TheLaterPedalsSwitchingStayOffTheHeap)
{
    // Handed to play in place of the general automation, so only these parameters move. A pass
    // over the 15 entries takes 45 blocks, and the four pedalChain values need four passes, or 180
    // blocks.
    const std::vector<Automation> pedals {
        { "zivIrodOn", { 0.0f, 1.0f } },
        { "p9On", { 0.0f, 1.0f } },
        { "p10On", { 0.0f, 1.0f } },
        { "pedalChain", { 0x89A4, 0x4A98, 0xA9, 0x8 } },
        { "zivIrodGain", { 1.0f, 0.0f, 0.5f } },
        { "zivIrodTreble", { 0.0f, 1.0f } },
        { "zivIrodOutput", { 1.0f, 0.2f } },
        { "p9Sub", { 1.0f, 0.0f } },
        { "p9Up", { 0.0f, 1.0f } },
        { "p9Tone", { 0.0f, 1.0f } },
        { "p10Intensity", { 1.0f, 0.0f } },
        { "p10Depth", { 1.0f, 0.0f } },
        { "p10Rate", { 1.0f, 0.2f } },
        { "p10Vibrato", { 1.0f, 0.0f } },
        { "p10High", { 1.0f, 0.0f } },
    };
    const Scenario played[] {
        { "stereo at 48 kHz in blocks of 128", 2, 2, 48000.0, 128 },
        { "mono at 44.1 kHz in blocks of 64", 1, 1, 44100.0, 64 },
        { "stereo at 96 kHz in blocks of 512", 2, 2, 96000.0, 512 },
    };
    for (const auto& scenario : played)
    {
        SCOPED_TRACE (scenario.name);
        KAVAMPAudioProcessor processor;
        ASSERT_TRUE (kavtest::setLayout (processor, scenario.inputs, scenario.outputs));
        // The lists begin by switching the three pedals off, so they are switched on here to have
        // them playing from the start. The switch p4On isn't in the lists and stays on throughout,
        // as the other pedal on the board.
        for (const auto& [id, value] :
             { std::pair { "pedalChain", static_cast<float> (0x4A98) }, std::pair { "zivIrodOn", 1.0f },
               std::pair { "p9On", 1.0f }, std::pair { "p10On", 1.0f }, std::pair { "p4On", 1.0f } })
            kavtest::setParameter (processor, id, value);
        processor.prepareToPlay (scenario.rate, scenario.block);

        const auto counts = play (processor, scenario, 2.0, pedals);
        EXPECT_EQ (counts.allocations, 0u);
        EXPECT_EQ (counts.frees, 0u);
    }
}

// The voices of the octave pedal and the shimmer, the transposer and the tuner, alone, at every
// host rate: shifts and switches changing, blocks of any length, bad samples among good ones.
TEST (RealtimeAllocation, PitchEnginesNeverTouchTheHeap)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        dunmor::pitch::Voice mono;
        dunmor::pitch::Voice stereo;
        dunmor::pitch::Transpose transpose;
        TunerPath tuner;
        // Prepared for 512 samples, while the blocks below reach 1024, so the engines also get
        // more than they were prepared for in one call.
        mono.prepare (rate, 512, 1);
        stereo.prepare (rate, 512, 2);
        transpose.prepare (rate, 512, 2);
        tuner.prepare (rate);
        // Adds up the detected pitches, so the analysis has a result that the test can check at
        // the end.
        float readings = 0.0f;

        std::mt19937 random (99);
        std::uniform_int_distribution<int> blockLength (1, 1024);
        std::vector<float> left (1024), right (1024);
        kavtest::AllocationCounts total;
        const auto totalSamples = static_cast<int> (rate);
        for (int done = 0, blockIndex = 0; done < totalSamples; ++blockIndex)
        {
            const int n = juce::jmin (blockLength (random), totalSamples - done);
            for (int i = 0; i < n; ++i)
            {
                const auto t = static_cast<float> ((done + i) / rate);
                left[static_cast<size_t> (i)] = 0.4f * std::sin (2.0f * juce::MathConstants<float>::pi * 147.0f * t);
                right[static_cast<size_t> (i)] = 0.5f * left[static_cast<size_t> (i)];
            }
            // Set after the right channel has been derived from the left, so only the left carries
            // the NaN.
            if (blockIndex % 29 == 7)
                left[0] = std::numeric_limits<float>::quiet_NaN();
            float* channels[] { left.data(), right.data() };
            // Refers to the two vectors without copying them, so the tuner reads the same samples
            // that the voices then overwrite.
            const juce::AudioBuffer<float> span (channels, 2, n);

            const ScopedAllocationCount count;
            // The tuner comes first, while the signal is still unprocessed. A null result means
            // that no window is ready yet, and the detection is skipped for that block.
            if (const auto* window = tuner.feed (span, 2, n))
                readings += dunmor::pitch::detectPitchMpm (window, tuner.windowLength(), tuner.search(),
                                                           tuner.differenceBuffer(), tuner.differenceSize());
            // Each shift is held for five blocks and then goes up by one: blocks 0 to 4 give -12,
            // blocks 60 to 64 give 0, and block 125 starts over. The stereo voice moves the
            // opposite way, so shifts up and down are covered together.
            const int semitones = (blockIndex / 5) % 25 - 12;
            mono.setSemitones (semitones);
            stereo.setSemitones (-semitones);
            transpose.setSemitones (semitones);
            // On for 30 blocks and off for 10, so the transposer is also called while disabled and
            // has to pass through both transitions.
            transpose.setEnabled (blockIndex % 40 < 30);
            // The engines run in place one after another: the stereo voice gets the mono voice's
            // output in its left channel, and the transposer gets the output of both.
            mono.process (left.data(), n);
            stereo.process (channels, 2, n);
            transpose.process (channels, 2, n);
            // Resets on blocks 50, 147, 244 and so on, inside the counted part, because a reset in
            // the middle of playing has to stay off the heap too.
            if (blockIndex % 97 == 50)
            {
                mono.reset();
                transpose.reset();
            }
            total.allocations += count.counts().allocations;
            total.frees += count.counts().frees;
            done += n;
        }
        EXPECT_EQ (total.allocations, 0u);
        EXPECT_EQ (total.frees, 0u);
        // Positive only if at least one window was filled and gave a pitch, which shows that the
        // analysis was among the work counted.
        EXPECT_GT (readings, 0.0f) << "the tuner analysed";
    }
}
} // namespace
