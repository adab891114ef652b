/*
 * Exercises the map that ties MIDI controllers and notes to plug-in parameters, through the map
 * itself and through the processor's audio callback. A target is armed with startLearn(), the next
 * suitable message becomes its binding, and later messages with the same key move the parameter.
 * Targets are either parameters or controls of a chain slot, and a slot control is resolved to
 * whichever pedal the chain code puts there. The last tests send MIDI inside audio blocks and
 * check that a change takes effect at the sample of its event.
 */
#include "core/PluginProcessor.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Message = juce::MidiMessage;

Message cc (int channel, int number, int value)
{
    return Message::controllerEvent (channel, number, value);
}

Message noteOn (int channel, int number, int velocity)
{
    return Message::noteOn (channel, number, static_cast<juce::uint8> (velocity));
}

class MidiMap : public testing::Test
{
protected:
    KAVAMPAudioProcessor processor;
    // Refers to a member of processor, which therefore has to be declared, and so constructed,
    // first.
    MidiControlMap& map = processor.midiControlMap;

    int index (const char* id) const { return map.targetIndex (id); }

    // The parameter's own target, even where targetIndex would answer with a slot target.
    int parameterTarget (const char* id) const
    {
        for (int i = 0; i < map.firstSlotTarget; ++i)
            if (map.targets[static_cast<size_t> (i)].id == id)
                return i;
        return -1;
    }

    // Normalised, from 0 to 1; setPlain below takes the parameter's own units and converts them.
    float valueOf (const char* id) { return processor.parameters.getParameter (id)->getValue(); }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // A failed ASSERT leaves just this helper, not the calling test, so the checks after the call
    // still run.
    void learn (int target, bool toggle, const Message& message)
    {
        ASSERT_TRUE (map.startLearn (target, toggle));
        map.process (message);
    }
};

TEST_F (MidiMap, TargetsAreTheParametersThenFourSlotsOfEightControls)
{
    EXPECT_EQ (map.firstSlotTarget, processor.getParameters().size());
    EXPECT_EQ (map.targetCount, map.firstSlotTarget + 32);
    EXPECT_EQ (map.targets[0].id, "input");
    const char* slotIds[] { "midiBlock1On",      "midiBlock1Knob1",   "midiBlock1Knob5",
                            "midiBlock1Switch1", "midiBlock1Switch2", "midiBlock4Switch2" };
    // Each slot has eight targets in the order on, five knobs, two switches. The second switch of
    // the fourth slot is therefore 3 * 8 + 7 = 31.
    const int offsets[] { 0, 1, 5, 6, 7, 31 };
    for (size_t i = 0; i < std::size (slotIds); ++i)
        EXPECT_EQ (map.targets[static_cast<size_t> (map.firstSlotTarget + offsets[i])].id, slotIds[i]);
}

TEST_F (MidiMap, LearntKeysEncodeChannelNumberNoteAndToggle)
{
    struct Case
    {
        Message message;
        bool toggle;
        // The key is (channel - 1) * 256 + number + 1, plus 4096 for a note and 8192 for a toggle.
        // Channel 3 controller 0 gives 513; channel 16 note 127 as a toggle gives 3840 + 128 +
        // 4096 + 8192 = 16256. Because of the + 1, no binding is ever 0, which means unassigned.
        int key;
        const char* description;
    };
    const Case cases[] {
        { cc (1, 64, 0), false, 65, "Ch 1 CC 64 (absolute)" },
        { cc (1, 2, 127), true, 8195, "Ch 1 CC 2 (toggle)" },
        { cc (3, 0, 10), false, 2 * 256 + 1, "Ch 3 CC 0 (absolute)" },
        { noteOn (16, 127, 100), false, 3840 + 128 + 4096, "Ch 16 Note 127 (absolute)" },
        { noteOn (16, 127, 1), true, 16256, "Ch 16 Note 127 (toggle)" },
        { noteOn (1, 0, 64), false, 1 + 4096, "Ch 1 Note 0 (absolute)" },
    };
    const int target = index ("bypass");
    EXPECT_EQ (map.description (target), "Unassigned");
    for (const auto& c : cases)
    {
        // The same target learns again and again, so each key has to replace the previous one. The
        // message's value plays no part: a controller at 0 completes a learn as well.
        learn (target, c.toggle, c.message);
        EXPECT_EQ (map.targets[static_cast<size_t> (target)].key.load(), c.key) << c.description;
        EXPECT_EQ (map.description (target), c.description);
        EXPECT_EQ (map.learnTarget.load(), -1);
    }
}

TEST_F (MidiMap, LearningAndClearingRaiseTheStateChangedFlag)
{
    const int target = index ("input");

    // A note-off never completes a learn; the next note-on does.
    ASSERT_TRUE (map.startLearn (target, false));
    map.process (Message::noteOff (1, 60));
    EXPECT_FALSE (map.bindingsChanged.load());
    EXPECT_EQ (map.learnTarget.load(), target);
    map.process (noteOn (1, 60, 90));
    // exchange reads the flag and lowers it in one step, so the next check sees new changes only.
    EXPECT_TRUE (map.bindingsChanged.exchange (false));
    EXPECT_NE (map.targets[static_cast<size_t> (target)].key.load(), 0);

    ASSERT_TRUE (map.startLearn (index ("output"), false));
    // The learn was armed for another target, yet clearing this one ends it too.
    map.clear (target);
    EXPECT_TRUE (map.bindingsChanged.exchange (false));
    EXPECT_EQ (map.targets[static_cast<size_t> (target)].key.load(), 0);
    EXPECT_EQ (map.learnTarget.load(), -1);

    // Out of the map: refused, and nothing is indexed with it.
    for (const int bad : { -1, map.targetCount, 255, 256, 5000 })
    {
        EXPECT_FALSE (map.startLearn (bad, false)) << bad;
        map.clear (bad);
    }
    EXPECT_FALSE (map.bindingsChanged.load());

    // The learn target is shared with the editor; a word that names no target is dropped.
    for (const int word : { map.targetCount, 8192 + 999, 40000, 0x7fffffff })
    {
        map.learnTarget.store (word);
        // While a learn is pending even an unbound message counts as relevant. Otherwise it would
        // not be passed on to process(), and the bad word would stay.
        EXPECT_TRUE (map.relevant (cc (1, 1, 1)));
        map.process (cc (1, 1, 1));
        EXPECT_EQ (map.learnTarget.load(), -1) << word;
        EXPECT_FALSE (map.bindingsChanged.load()) << word;
    }
}

TEST_F (MidiMap, MessagesMoveTheirBoundParameters)
{
    struct Step
    {
        Message message;
        float expected; // normalised value after the message
        // Whether the map claims the message at all; an unbound one is not claimed and leaves the
        // value alone.
        bool relevant = true;
    };
    struct Case
    {
        const char* what;
        const char* target;
        bool toggle;
        Message learnt;
        std::vector<Step> steps;
    };
    // A controller turns a switch on from 64 upwards. A toggle acts when the value rises from off
    // to on, so a repeated 100 does nothing until a 0 has come between. The press that was learnt
    // counts as already down, hence the release needed first. A note-on with velocity 0 is a
    // note-off, and a note-off gives 0 whatever its release velocity.
    const Case cases[] {
        { "controller sets a knob absolutely",
          "input",
          false,
          cc (1, 7, 0),
          { { cc (1, 7, 127), 1.0f }, { cc (1, 7, 64), 64.0f / 127.0f }, { cc (1, 7, 0), 0.0f } } },
        { "other channels and numbers do nothing",
          "input",
          false,
          cc (2, 7, 0),
          { { cc (1, 7, 127), 0.5f, false }, { cc (2, 8, 127), 0.5f, false }, { noteOn (2, 7, 127), 0.5f, false } } },
        { "controller switches a switch at its midpoint",
          "bypass",
          false,
          cc (1, 20, 0),
          { { cc (1, 20, 64), 1.0f }, { cc (1, 20, 63), 0.0f } } },
        { "toggle flips once per rising edge",
          "bypass",
          true,
          cc (1, 64, 0),
          { { cc (1, 64, 100), 1.0f },
            { cc (1, 64, 100), 1.0f },
            { cc (1, 64, 0), 1.0f },
            { cc (1, 64, 100), 0.0f } } },
        { "toggle learnt with a press does not flip on that press",
          "bypass",
          true,
          cc (1, 64, 127),
          { { cc (1, 64, 0), 0.0f }, { cc (1, 64, 127), 1.0f } } },
        { "note holds a switch on",
          "pedalbypass",
          false,
          noteOn (1, 36, 1),
          { { noteOn (1, 36, 1), 1.0f }, { Message::noteOff (1, 36), 0.0f }, { noteOn (1, 36, 0), 0.0f } } },
        { "note velocity sets a knob",
          "depth",
          false,
          noteOn (1, 40, 1),
          { { noteOn (1, 40, 127), 1.0f }, { Message::noteOff (1, 40, 0.5f), 0.0f } } },
    };

    for (const auto& c : cases)
    {
        // A processor for each case, since a toggle remembers whether its controller was last up
        // or down.
        KAVAMPAudioProcessor fresh;
        auto& m = fresh.midiControlMap;
        auto* parameter = fresh.parameters.getParameter (c.target);
        // Knobs start in the middle, so a message that wrongly moves one shows in either
        // direction; switches start off.
        parameter->setValueNotifyingHost (parameter->isBoolean() ? 0.0f : 0.5f);
        const float before = parameter->getValue();

        ASSERT_TRUE (m.startLearn (m.targetIndex (c.target), c.toggle));
        EXPECT_TRUE (m.relevant (c.learnt));
        m.process (c.learnt);
        EXPECT_EQ (parameter->getValue(), before) << c.what << ": the learning message moved the target";

        for (const auto& step : c.steps)
        {
            EXPECT_EQ (m.relevant (step.message), step.relevant) << c.what;
            m.process (step.message);
            // Within half a step of the knob's snapping.
            EXPECT_NEAR (parameter->getValue(), step.expected, 1.1e-4) << c.what;
        }
    }
}

TEST_F (MidiMap, BindingsOnPedalParametersThemselvesNeverAct)
{
    // Looked up as the parameter itself: index() may answer with the slot target where the pedal
    // sits, and that one does act.
    const int hidden = parameterTarget ("p1Drive");
    ASSERT_GE (hidden, 0);
    const float before = valueOf ("p1Drive");
    // Stored straight into the target, without a learn, to produce a binding that the map then has
    // to ignore.
    map.targets[static_cast<size_t> (hidden)].key.store (1 + 9); // channel 1, controller 9
    map.process (cc (1, 9, 127));
    EXPECT_EQ (valueOf ("p1Drive"), before);

    struct Case
    {
        const char* id;
        bool hidden;
    };
    const Case cases[] { { "p1Drive", true }, { "p10High", true },     { "zivIrodGain", true },
                         { "pre", false },    { "pedalChain", false }, { "presence", false } };
    for (const auto& c : cases)
        EXPECT_EQ (map.hiddenPedal (c.hidden || parameterTarget (c.id) >= 0 ? parameterTarget (c.id) : index (c.id)),
                   c.hidden)
            << c.id;
    EXPECT_FALSE (map.hiddenPedal (index ("midiBlock1On")));
    EXPECT_FALSE (map.hiddenPedal (-1));
}

TEST_F (MidiMap, SlotControlsFollowTheChainCode)
{
    struct Case
    {
        // One hexadecimal digit per slot, the lowest digit being slot 1, and 0 an empty slot. 0x21
        // puts pedal 1 in slot 1 and pedal 2 in slot 2; 0xA0 leaves slot 1 empty and puts pedal 10
        // in slot 2.
        int chain;
        const char* target;
        const char* parameter; // null: not available
    };
    const Case cases[] {
        { 0x1, "midiBlock1Knob1", "p1Drive" },
        { 0x2, "midiBlock1Knob1", "p2Dist" },
        { 0x21, "midiBlock2Knob1", "p2Dist" },
        { 0x21, "midiBlock1On", "p1On" },
        { 0x4, "midiBlock1Knob2", "p4Level" },
        { 0x4, "midiBlock1Knob5", "p4Mix" },
        { 0x7, "midiBlock1Switch2", "p7Scoop" },
        { 0x8, "midiBlock1Knob3", "zivIrodOutput" },
        { 0xA0, "midiBlock2Switch1", "p10Vibrato" },
        { 0x11, "midiBlock2Knob1", nullptr }, // a repeated pedal counts in its first slot only
        { 0xB, "midiBlock1On", nullptr },     // no pedal 11
        { 0x0, "midiBlock1On", nullptr },
        { 0x5, "midiBlock1Knob4", nullptr },
        { 0x4321, "midiBlock4Switch1", "p4Mode" },
    };

    const int key = 1 + 30; // channel 1, controller 30
    for (const auto& c : cases)
    {
        setPlain ("pedalChain", static_cast<float> (c.chain));
        const int target = index (c.target);
        // Clears the other bindings, among them the one from the case before, so the controller
        // can move nothing but the target under test.
        for (int i = 0; i < map.targetCount; ++i)
            map.targets[static_cast<size_t> (i)].key.store (i == target ? key : 0);

        auto* expected = c.parameter != nullptr ? processor.parameters.getParameter (c.parameter) : nullptr;
        EXPECT_EQ (map.resolve (target), expected) << c.target << " on " << c.chain;
        EXPECT_EQ (map.targetName (target).endsWith (expected != nullptr ? " (" + expected->getName (50) + ")"
                                                                         : juce::String (" (not available)")),
                   true)
            << map.targetName (target);

        if (expected != nullptr)
        {
            // Starts from 0 so that reaching 1.0 must come from the message, for knobs and
            // switches alike.
            expected->setValueNotifyingHost (0.0f);
            map.process (cc (1, 30, 127));
            EXPECT_EQ (expected->getValue(), 1.0f) << c.target << " on " << c.chain;
            // A saved binding by pedal parameter ID lands on the slot where that pedal plays.
            EXPECT_EQ (map.targetIndex (c.parameter), target);
        }
    }
    setPlain ("pedalChain", 1.0f);
    EXPECT_EQ (map.targetName (index ("midiBlock2Knob1")), "Block 2 Knob 1 (not available)");
    EXPECT_EQ (map.targetName (index ("midiBlock1Knob1")),
               "Block 1 Knob 1 (" + processor.parameters.getParameter ("p1Drive")->getName (50) + ")");
    EXPECT_EQ (map.targetName (index ("input")), processor.parameters.getParameter ("input")->getName (60));
    // The index just below and the one just past the targets both give an empty name instead of
    // reading outside the array.
    EXPECT_EQ (map.targetName (-1), "");
    EXPECT_EQ (map.targetName (map.targetCount), "");
}

TEST_F (MidiMap, OnlySwitchesCanBeLearntAsToggles)
{
    struct Case
    {
        int index;
        bool toggle;
    };
    const Case cases[] {
        { index ("bypass"), true },
        { index ("input"), false },
        { index ("midiBlock1On"), true },
        { index ("midiBlock1Knob5"), false },
        { index ("midiBlock3Switch1"), true },
        { index ("midiBlock4Switch2"), true },
        { -1, false },
        { map.targetCount, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (map.toggleTarget (c.index), c.toggle) << c.index;
}

TEST_F (MidiMap, RestoreTakesWellFormedBindingsOnly)
{
    struct Case
    {
        const char* parameter;
        // Void stands for a binding saved without a key property; the text values imitate what a
        // stored file may contain.
        juce::var key;
        bool kept;
    };
    // The rejected keys break the encoding in different ways: 0 is unassigned, 16384 lies above
    // the toggle and note flags, 256 has a low byte of 0 and 16383 one of 255, while number + 1
    // runs from 1 to 128. 4097 is valid: channel 1, note 0.
    const Case cases[] {
        { "input", 65, true },          { "output", 0, false },
        { "gate", 16384, false },       { "pre", 256, false },
        { "depth", 16383, false },      { "tight", 8195, true },
        { "noSuchTarget", 65, false },  { "midiBlock2Knob1", 4097, true },
        { "tame", juce::var(), false }, { "eq_low", "12x", false },
        { "eq_mid", "-65", false },
    };
    juce::ValueTree mappings ("MidiMappings");
    for (const auto& c : cases)
    {
        juce::ValueTree binding ("Binding");
        binding.setProperty ("parameter", c.parameter, nullptr);
        if (! c.key.isVoid())
            binding.setProperty ("key", c.key, nullptr);
        mappings.appendChild (binding, nullptr);
    }

    // A binding the saved tree does not mention, and a learn in progress: restoring replaces the
    // whole map, so neither may survive.
    map.targets[static_cast<size_t> (index ("presence"))].key.store (70);
    ASSERT_TRUE (map.startLearn (index ("input"), false));
    map.restore (mappings);
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (map.targets[static_cast<size_t> (index ("presence"))].key.load(), 0);
    for (const auto& c : cases)
    {
        const int i = index (c.parameter);
        EXPECT_EQ (i >= 0 ? map.targets[static_cast<size_t> (i)].key.load() : 0, c.kept ? static_cast<int> (c.key) : 0)
            << c.parameter;
    }

    const auto saved = map.save();
    // Targets without a key are not written. The rest follow in target order, so "input" comes
    // first and the slot control, behind all parameters, last.
    ASSERT_EQ (saved.getNumChildren(), 3);
    EXPECT_EQ (saved.getChild (0).getProperty ("parameter").toString(), "input");
    EXPECT_EQ (saved.getChild (2).getProperty ("parameter").toString(), "midiBlock2Knob1");
    EXPECT_EQ (static_cast<int> (saved.getChild (2).getProperty ("key")), 4097);
}

//==============================================================================
// A bound controller changes its parameter exactly at its sample, through processBlock. The
// processed part of the block is visible on the second output of a mono input, which the chain
// writes span by span; the part not yet processed still holds the marker.
class ParameterAtSample : public juce::AudioProcessorParameter::Listener
{
public:
    // Keeps references to the buffer and the parameter, so both have to outlive it; the destructor
    // unregisters the listener before they go.
    ParameterAtSample (juce::AudioBuffer<float>& b, juce::RangedAudioParameter& p) : block (b), parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterAtSample() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        // Runs inside processBlock, at the moment the parameter changes. The samples before the
        // first marker are those already written, so their count is the position of the change.
        int processed = 0;
        while (processed < block.getNumSamples() && block.getSample (1, processed) != marker)
            ++processed;
        changes.push_back ({ processed, parameter.convertFrom0to1 (parameter.getValue()) });
    }
    void parameterGestureChanged (int, bool) override {}

    static constexpr float marker = 12345.0f;
    struct Change
    {
        int processedBefore;
        float value;
        bool operator== (const Change& o) const { return processedBefore == o.processedBefore && value == o.value; }
    };
    std::vector<Change> changes;

private:
    juce::AudioBuffer<float>& block;
    juce::RangedAudioParameter& parameter;
};

// Lets a failed comparison print positions and values instead of raw bytes.
std::ostream& operator<< (std::ostream& os, const ParameterAtSample::Change& c)
{
    return os << "{" << c.processedBefore << ", " << c.value << "}";
}

TEST (MidiAtItsSample, BoundControllerChangesThePlainValueAtItsPosition)
{
    struct Event
    {
        int position;
        int value;
    };
    struct Case
    {
        std::vector<Event> events;
        // The length announced to prepareToPlay. The buffer always has 512 samples, so with 128
        // the processor gets four times what it was told, and an event at 300 must still land at
        // 300, not on the boundary at 256.
        int hostBlock;
        // Two events at one sample both take effect, in order and with no audio between them. An
        // event at 600, past the end of the buffer, is applied once all 512 samples are done, and
        // so reports 512.
        std::vector<ParameterAtSample::Change> expected;
    };
    // "input" runs from -24 to 24 dB: value 127 gives 24, 0 gives -24.
    const Case cases[] {
        { { { 100, 127 } }, 512, { { 100, 24.0f } } },
        { { { 0, 0 }, { 100, 127 }, { 100, 0 } }, 512, { { 0, -24.0f }, { 100, 24.0f }, { 100, -24.0f } } },
        { { { 600, 127 } }, 512, { { 512, 24.0f } } },
        { { { 300, 127 } }, 128, { { 300, 24.0f } } },
    };

    for (const auto& c : cases)
    {
        KAVAMPAudioProcessor processor;
        ASSERT_TRUE (kavtest::setLayout (processor, 1, 2));
        processor.prepareToPlay (48000.0, c.hostBlock);

        auto& map = processor.midiControlMap;
        ASSERT_TRUE (map.startLearn (map.targetIndex ("input"), false));
        map.process (cc (1, 7, 64));

        juce::AudioBuffer<float> block (2, 512);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.25f, 512);
        juce::FloatVectorOperations::fill (block.getWritePointer (1), ParameterAtSample::marker, 512);

        // Created after the learn and the preparation, so that it records changes made by
        // processBlock alone.
        ParameterAtSample watch (block, *processor.parameters.getParameter ("input"));

        juce::MidiBuffer midi;
        midi.addEvent (cc (1, 8, 127), 50); // bound to nothing: no split, no change
        for (const auto& e : c.events)
            midi.addEvent (cc (1, 7, e.value), e.position);
        processor.processBlock (block, midi);

        EXPECT_EQ (watch.changes, c.expected);
        // The processor consumes the events and passes none on to its output.
        EXPECT_TRUE (midi.isEmpty());
    }
}
// The bound input gain moves at its sample and ramps across the span that starts there.
TEST (MidiAtItsSample, InputGainRampsFromTheEventsSampleOn)
{
    KAVAMPAudioProcessor processor;
    ASSERT_TRUE (kavtest::setLayout (processor, 1, 1));
    processor.prepareToPlay (48000.0, 512);

    // Plug-in and gate bypass leave the input gain as the only change to the signal.
    for (const auto* id : { "bypass", "gatebypass" })
        processor.parameters.getParameter (id)->setValueNotifyingHost (1.0f);

    auto& map = processor.midiControlMap;
    ASSERT_TRUE (map.startLearn (map.targetIndex ("input"), false));
    map.process (cc (1, 7, 64));

    // Takes the events by value because processBlock empties the buffer it is given.
    const auto run = [&] (juce::MidiBuffer midi)
    {
        juce::AudioBuffer<float> block (1, 512);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.25f, 512);
        processor.processBlock (block, midi);
        return block;
    };

    const auto* input = processor.parameters.getParameter ("input");
    const float before = juce::Decibels::decibelsToGain (input->convertFrom0to1 (input->getValue()));
    run ({}); // settles the gain ramp at the current value

    juce::MidiBuffer midi;
    midi.addEvent (cc (1, 7, 127), 100);
    const auto first = run (midi);
    const auto second = run ({});

    const float after = juce::Decibels::decibelsToGain (24.0f);
    const auto* out = first.getReadPointer (0);
    // Sample 100 still has the old gain: the ramp starts there with a share of 0 and first shows
    // at 101.
    for (int i = 0; i <= 100; ++i)
        ASSERT_FLOAT_EQ (out[i], 0.25f * before) << i;
    for (int i = 101; i < 512; ++i)
    {
        // 412 is what remains of the block from the event on, 512 - 100. At sample 306 the gain is
        // halfway, 206 / 412. The full value would fall on sample 512, the first of the next
        // block, which is why that block is level throughout.
        const float expected = 0.25f * (before + (after - before) * static_cast<float> (i - 100) / 412.0f);
        ASSERT_NEAR (out[i], expected, 1e-5f) << i;
    }
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (second.getReadPointer (0)[i], 0.25f * after) << i;
}
} // namespace
