/*
 * Checks the processor through the calls a host makes: its description, accepted bus layouts, tail
 * length, processing, host bypass and saved state. The audio tests follow the host's order, with
 * the layout set first, then prepareToPlay, then a block. They fill the second channel with a
 * value that must not survive, since with mono input it holds no signal. Tail and state tests need
 * no preparation and build further processors of their own.
 */
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class ProcessorFrame : public testing::Test
{
protected:
    KAVAMPAudioProcessor processor;

    // Takes plain units and notifies as a host change would. A failed ASSERT in here leaves this
    // helper, not the test that called it.
    void set (const char* id, float plainValue)
    {
        auto* p = processor.parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }
};

TEST_F (ProcessorFrame, HostFacingBasics)
{
    EXPECT_EQ (processor.getName(), "KAV AMP");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST_F (ProcessorFrame, AcceptsMonoOrStereoExceptStereoIntoMono)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // A disabled bus has no channels, so these cases refuse no input, no output and more than two
    // channels alike. Stereo into mono is the one refusal among the pairs of one or two channels.
    const Case cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };
    for (const auto& c : cases)
    {
        // The layout is merely queried, never applied, so the cases do not depend on their order.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (ProcessorFrame, TailFollowsEchoAndChamber)
{
    struct Setting
    {
        const char* id;
        float value;
    };
    struct Case
    {
        const char* what;
        std::vector<Setting> settings;
        double tempo;
        double tail;
    };
    // With sync on, the time of 0.5 counts as half a beat: 0.25 s at 120 BPM. Ping-pong is
    // switched off because it is on by default and would lengthen the tail.
    const std::vector<Setting> syncedHalfBeat {
        { "fx1On", 1 }, { "fx1PingPong", 0 }, { "fx1Sync", 1 }, { "fx1Time", 0.5f }
    };
    // An echo's tail is its delay times the number of delays until it has faded. The synced half
    // beat gives 0.25 s * 8 = 2 s; at the lower tempo limit of 20 it is 1.5 s * 8 = 12 s, and at
    // the upper limit of 400 it is 0.075 s * 8 = 0.6 s. The 0.15 s applies when neither effect
    // contributes and is no lower bound, as the 0.04 s case shows.
    const Case cases[] {
        { "defaults", {}, 120.0, 0.15 },
        { "echo at its defaults", { { "fx1On", 1 }, { "fx1PingPong", 0 } }, 120.0, 0.446 * 8 },
        // Ping-pong takes two delays per repeat: 7 round trips to fall 60 dB, plus the first.
        { "echo at its defaults in ping-pong", { { "fx1On", 1 } }, 120.0, 0.446 * 15 },
        { "ping-pong of a mono echo", { { "fx1On", 1 }, { "fxEchoStereo", 0 } }, 120.0, 0.446 * 8 },
        { "synced half beat", syncedHalfBeat, 120.0, 2.0 },
        { "slow tempo counts as 20", syncedHalfBeat, 10.0, 12.0 },
        { "fast tempo counts as 400", syncedHalfBeat, 1000.0, 0.6 },
        { "no feedback, shortest time", { { "fx1On", 1 }, { "fx1Time", 0 }, { "fx1Feedback", 0 } }, 120.0, 0.04 },
        { "endless echo is capped", { { "fx1On", 1 }, { "fx1Time", 1 }, { "fx1Feedback", 1 } }, 120.0, 240.0 },
        { "echo without mix", { { "fx1On", 1 }, { "fx1Mix", 0 } }, 120.0, 0.15 },
        { "chamber", { { "fx2On", 1 } }, 120.0, 12.0 },
        { "chamber with shimmer", { { "fx2On", 1 }, { "fx2Shimmer", 0.8f } }, 120.0, 20.0 },
        { "effects bypassed", { { "fx1On", 1 }, { "fx2On", 1 }, { "fxbypass", 1 } }, 120.0, 0.15 },
    };

    for (const auto& c : cases)
    {
        // Settings are applied on top of the defaults, so reusing one processor would carry
        // switches over into the next case.
        KAVAMPAudioProcessor fresh;
        for (const auto& s : c.settings)
        {
            auto* p = fresh.parameters.getParameter (s.id);
            p->setValueNotifyingHost (p->convertTo0to1 (s.value));
        }
        // Written directly in place of a tempo from the host's play head; no block is processed
        // here.
        fresh.hostTempo = c.tempo;
        EXPECT_NEAR (fresh.getTailLengthSeconds(), c.tail, 1e-6) << c.what;
    }
}

TEST_F (ProcessorFrame, PassesAudioThroughSpreadingMonoInput)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // The plug-in bypass without the gate leaves the input as it is.
    set ("bypass", 1.0f);
    set ("gatebypass", 1.0f);
    // The block below has 1000 samples, almost four times the 256 announced here, so the test also
    // covers a host that exceeds its stated block size.
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> block (2, 1000);
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        block.setSample (0, i, std::sin (0.05f * static_cast<float> (i)));
        // Stale output content: if it were read as input or left in place, the comparison of the
        // two channels would fail.
        block.setSample (1, i, 0.25f);
    }
    juce::MidiBuffer midi;
    // Gives the buffer something to lose. The processor accepts MIDI but produces none, so the
    // event must be gone after processing instead of travelling on to the host.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 10);
    processor.processBlock (block, midi);

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        ASSERT_FLOAT_EQ (block.getSample (0, i), std::sin (0.05f * static_cast<float> (i)));
        ASSERT_FLOAT_EQ (block.getSample (1, i), block.getSample (0, i));
    }
    EXPECT_TRUE (midi.isEmpty());
}

// Unlike the bypass parameter, this is the host's own bypass call. The gate is left at its default
// here, yet the samples must come out unchanged, so this path does not run through it.
TEST_F (ProcessorFrame, HostBypassCopiesMonoInputToBothOutputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (44100.0, 64);

    juce::AudioBuffer<float> block (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        block.setSample (0, i, 0.01f * static_cast<float> (i));
        block.setSample (1, i, -1.0f);
    }
    // Even bypassed, what leaves the plug-in is finite.
    block.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    // Both bad samples must become zero without touching their neighbours: sample 9 stays 0.09 and
    // sample 12 stays 0.12.
    block.setSample (0, 11, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    processor.processBlockBypassed (block, midi);
    for (int i = 0; i < 64; ++i)
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_FLOAT_EQ (block.getSample (ch, i), i == 10 || i == 11 ? 0.0f : 0.01f * static_cast<float> (i))
                << "channel " << ch << " sample " << i;
}

TEST_F (ProcessorFrame, StateRoundTripsParameterValues)
{
    // The pedal drive and the effect type differ from their defaults of 0.5 and 1, so a restore
    // that did nothing would fail.
    set ("input", -6.5f);
    set ("p1Drive", 0.8f);
    set ("fx2Type", 3.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // A second processor is needed because the first already holds the values and would pass
    // without reading the state.
    KAVAMPAudioProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The raw values are in plain units, so -6.5 is compared directly, without a conversion from
    // the 0 to 1 scale.
    EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue ("input")->load(), -6.5f);
    EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue ("p1Drive")->load(), 0.8f);
    EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue ("fx2Type")->load(), 3.0f);
}
} // namespace
