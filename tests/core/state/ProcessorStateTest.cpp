// Saving and restoring the processor's state: framing, repairs of older states, hostile blobs.
#include "core/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace
{
// Exercises the processor's save and restore path, from the binary frame through XML to
// parameters, MIDI bindings, the user response and the requested amp switches. Helpers build blobs
// either with the framework's own writer or by hand, and others break a saved blob back down into
// values and bindings for comparison. Most tests first move the processor away from its defaults,
// then restore a blob and compare plain values or a second save. Accepted states must be repaired
// and brought into range, while refused ones must leave the next save identical byte for byte.
struct Entry
{
    const char* id;
    double value;
};

// Text that does not parse gives an empty blob, so broken XML has to go through frame() to reach
// the parser under test.
juce::MemoryBlock wrap (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    const auto xml = juce::parseXML (xmlText);
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

// The framework's framing by hand, so that the length can lie.
juce::MemoryBlock frame (const juce::String& text, int declaredLength = -1)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // A negative length means the true byte count. With 1000 given for the nine bytes of an empty
    // PARAMS element, the header promises far more than follows.
    out.writeInt (declaredLength >= 0 ? declaredLength : static_cast<int> (text.getNumBytesAsUTF8()));
    out << text;
    // The terminating zero is not counted in the length, so a blob is 8 + length + 1 bytes long.
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Only the listed parameters get an entry. Those left out look like parameters an older state did
// not know, which is what triggers the repairs.
juce::MemoryBlock stateWith (const std::vector<Entry>& entries, const juce::String& extraChildren = {})
{
    juce::String text = "<PARAMS>";
    for (const auto& e : entries)
        text << "<PARAM id=\"" << e.id << "\" value=\"" << e.value << "\"/>";
    return wrap (text + extraChildren + "</PARAMS>");
}

juce::MemoryBlock save (KAVAMPAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restore (KAVAMPAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

float plain (KAVAMPAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

juce::Array<juce::RangedAudioParameter*> rangedParameters (KAVAMPAudioProcessor& processor)
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            result.add (ranged);
    return result;
}

// Moves every parameter away from its default and, when given, from the other processor's value.
void setAllOffDefault (KAVAMPAudioProcessor& processor, juce::Random& random, KAVAMPAudioProcessor* other = nullptr)
{
    for (auto* p : rangedParameters (processor))
    {
        const auto* avoid = other != nullptr ? other->parameters.getParameter (p->getParameterID()) : nullptr;
        // A switch has just two values. With another processor given it takes the opposite of that
        // one's value, even where this is its own default.
        if (p->isBoolean())
        {
            p->setValueNotifyingHost (avoid != nullptr ? 1.0f - avoid->getValue() : 1.0f - p->getDefaultValue());
            continue;
        }
        // A stepped parameter can snap back onto the value to be avoided, so the draw is repeated.
        // The limit keeps the loop finite; after 100 misses the last draw stays.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            p->setValueNotifyingHost (random.nextFloat());
            const float now = p->getValue();
            if (now != p->getDefaultValue() && (avoid == nullptr || now != avoid->getValue()))
                break;
        }
    }
}

// The result is null when the framing or the XML is unreadable, so callers pass blobs that came
// from save().
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
}

// Values stay text, so a comparison also catches a change in how a number is written. Only direct
// children of the root are read.
std::map<juce::String, juce::String> parameterValues (const juce::XmlElement& state)
{
    std::map<juce::String, juce::String> values;
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = param->getStringAttribute ("value");
    return values;
}

// Keeps the order of the stored bindings, which makes order part of every comparison. A state
// without mappings gives an empty list.
std::vector<std::pair<juce::String, int>> bindings (const juce::XmlElement& state)
{
    std::vector<std::pair<juce::String, int>> result;
    if (const auto* mappings = state.getChildByName ("MidiMappings"))
        for (auto* binding : mappings->getChildWithTagNameIterator ("Binding"))
            result.emplace_back (binding->getStringAttribute ("parameter"), binding->getIntAttribute ("key"));
    return result;
}

void learn (KAVAMPAudioProcessor& processor, const char* target, bool toggle, const juce::MidiMessage& message)
{
    auto& map = processor.midiControlMap;
    // Arms the target first; the message processed next becomes its binding. A failed assertion
    // leaves this helper only, and the calling test goes on.
    ASSERT_TRUE (map.startLearn (map.targetIndex (target), toggle)) << target;
    map.process (message);
}

//==============================================================================
TEST (ProcessorState, BlobIsFramedXmlWithParametersBindingsAndPath)
{
    KAVAMPAudioProcessor processor;
    learn (processor, "input", false, juce::MidiMessage::controllerEvent (1, 7, 10));
    const auto blob = save (processor);

    // Magic number, length of the text, the text and its terminating zero, little-endian.
    ASSERT_GE (blob.getSize(), 9u);
    // The smallest frame is nine bytes: four for the magic number, four for the length and the
    // zero. The size check above must come before these reads.
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Stops the test on a wrong length, since the next line uses it as an index into the blob.
    ASSERT_EQ (blob.getSize(), 8u + length + 1u);
    EXPECT_EQ (bytes[8 + length], 0);

    const auto xml =
        juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (length)));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    // The attribute has to be there even when the path is empty: on restore an absent one means an
    // older state and keeps the current response, while an empty one clears it.
    EXPECT_TRUE (xml->hasAttribute ("customIrPath"));
    EXPECT_EQ (xml->getStringAttribute ("customIrPath"), "");
    EXPECT_EQ (parameterValues (*xml).size(), static_cast<size_t> (rangedParameters (processor).size()));
    // The value passes through float and text, so it is compared with a tolerance.
    EXPECT_NEAR (parameterValues (*xml).at ("gate").getDoubleValue(), -66.6, 1e-5);
    ASSERT_TRUE (xml->getChildElement (xml->getNumChildElements() - 1)->hasTagName ("MidiMappings"));
    // Controller 7 on channel 1 is stored as key 8: the number plus one, with no higher bits set.
    EXPECT_EQ (bindings (*xml), (std::vector<std::pair<juce::String, int>> { { "input", 8 } }));
}

TEST (ProcessorState, RoundTripIntoAnInstanceSetElsewhereGivesTheSameState)
{
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    juce::Random random (8);
    KAVAMPAudioProcessor first;
    setAllOffDefault (first, random);
    learn (first, "input", false, juce::MidiMessage::controllerEvent (1, 7, 1));
    learn (first, "bypass", true, juce::MidiMessage::controllerEvent (2, 64, 127));
    learn (first, "midiBlock3Switch1", true, juce::MidiMessage::noteOn (10, 60, 0.5f));
    // Channel 16 and note 127 are the top of both MIDI ranges, where a key packed too tightly
    // would lose bits.
    learn (first, "gate", false, juce::MidiMessage::noteOn (16, 127, 1.0f));
    // Texts with every character the XML writer has to escape.
    const auto oddText = juce::String::fromUTF8 ("Tone <A> & \"B\" 'C'\n\xc3\x9c");
    first.parameters.state.setProperty ("kavampCurrentPresetName", oddText, nullptr);
    // The folder does not exist, so this also shows that a path survives the round trip without a
    // file behind it.
    first.cabinetIrs.restoreCustomIrPath ("/no such folder/" + oddText + ".wav");
    const auto saved = save (first);

    KAVAMPAudioProcessor second;
    setAllOffDefault (second, random, &first);
    // The target output is bound only here and input is bound to another controller. The restore
    // must drop the first and replace the second, not merge the two lists.
    learn (second, "output", false, juce::MidiMessage::controllerEvent (3, 1, 1));
    learn (second, "input", true, juce::MidiMessage::controllerEvent (4, 2, 127));
    // Both sides really differ before the restore.
    ASSERT_NE (parameterValues (*xmlOf (save (second))), parameterValues (*xmlOf (saved)));

    restore (second, saved);
    const auto again = save (second);

    const auto expected = xmlOf (saved);
    const auto actual = xmlOf (again);
    EXPECT_EQ (parameterValues (*actual), parameterValues (*expected));
    EXPECT_EQ (bindings (*actual), bindings (*expected));
    // Guards against two empty lists comparing equal: four targets were learned above.
    EXPECT_EQ (bindings (*actual).size(), 4u);
    EXPECT_EQ (actual->getNumChildElements(), expected->getNumChildElements());
    EXPECT_EQ (actual->getStringAttribute ("kavampCurrentPresetName"), oddText);
    EXPECT_EQ (actual->getStringAttribute ("customIrPath"), first.cabinetIrs.getCustomIrPath());

    // The saved text could match while the live parameters lag behind, so their normalised values
    // are compared as well, without a tolerance.
    for (auto* p : rangedParameters (first))
        EXPECT_EQ (second.parameters.getParameter (p->getParameterID())->getValue(), p->getValue())
            << p->getParameterID();
}

// Pedal codes list the slots from the lowest digit up: pedalSlots in base 5, pedalBoard in base 7,
// pedalChain in base 16, with 0 for an empty slot. Slots code 227 is 2 + 0 * 5 + 4 * 25 + 1 * 125,
// so pedal 2, a gap, pedal 4 and pedal 1. The same board is 0x1402 as a chain code and 2 + 4 * 49
// + 343 = 541 as a board code.
TEST (ProcessorState, RepairsOlderStates)
{
    // One older state and the plain values expected after restoring it. Parameters a case does not
    // list are not checked.
    struct Case
    {
        const char* what;
        std::vector<Entry> state;
        std::vector<Entry> expected;
    };
    // The newest code present decides: chain over board, board over slots, slots over the order
    // code. Order code 5 with pedals 1 and 3 on gives 1 + 3 * 16 = 49; code 40 lies past the table
    // and gives the order 4, 3, 2, 1. The other repairs fill in an entry only when it is missing:
    // with fxStereo at 1 and a stored fxEchoStereo of 0, the echo stays at 0 and just the chamber
    // takes over the 1.
    const Case cases[] {
        { "switches added later load as off",
          {},
          { { "ampBoost", 0 },
            { "transposeon", 0 },
            { "fxStereo", 0 },
            { "fxEchoStereo", 0 },
            { "fxChamberStereo", 0 } } },
        { "board code: pedal 2 then pedal 1",
          { { "pedalBoard", 9 } },
          { { "pedalChain", 0x12 }, { "pedalBoard", 9 }, { "pedalSlots", 7 } } },
        { "slots code",
          { { "pedalSlots", 2 + 4 * 25 + 1 * 125 } },
          { { "pedalChain", 0x1402 }, { "pedalBoard", 2 + 4 * 49 + 1 * 343 }, { "pedalSlots", 227 } } },
        { "board code wins over slots code",
          { { "pedalBoard", 3 }, { "pedalSlots", 2 } },
          { { "pedalChain", 3 }, { "pedalBoard", 3 }, { "pedalSlots", 3 } } },
        { "order code with two pedals on",
          { { "p1On", 1 }, { "p3On", 1 }, { "pedalOrder", 5 } },
          { { "pedalChain", 49 }, { "pedalBoard", 22 }, { "pedalSlots", 16 } } },
        { "order code beyond the table, every pedal on",
          { { "p1On", 1 }, { "p2On", 1 }, { "p3On", 1 }, { "p4On", 1 }, { "pedalOrder", 40 } },
          { { "pedalChain", 0x1234 }, { "pedalBoard", 4 + 3 * 7 + 2 * 49 + 1 * 343 } } },
        { "order code with every pedal off",
          { { "pedalOrder", 5 } },
          { { "pedalChain", 1 }, { "pedalBoard", 1 }, { "pedalSlots", 1 } } },
        { "a chain code is left as it is",
          { { "pedalChain", 0x3A }, { "pedalBoard", 9 }, { "pedalSlots", 7 } },
          { { "pedalChain", 0x3A }, { "pedalBoard", 9 }, { "pedalSlots", 7 } } },
        { "fifth chamber type becomes the hall with shimmer",
          { { "fx2Type", 4 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 1 } } },
        { "a stored shimmer amount stays",
          { { "fx2Type", 4 }, { "fx2Shimmer", 0.25 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 0.25 } } },
        { "the spring stays", { { "fx2Type", 3 } }, { { "fx2Type", 3 }, { "fx2Shimmer", 0 } } },
        { "one stereo switch served echo and chamber",
          { { "fxStereo", 1 } },
          { { "fxStereo", 1 }, { "fxEchoStereo", 1 }, { "fxChamberStereo", 1 } } },
        { "stored stereo switches stay",
          { { "fxStereo", 1 }, { "fxEchoStereo", 0 } },
          { { "fxEchoStereo", 0 }, { "fxChamberStereo", 1 } } },
        { "effects bypass with the contour on bypasses the post dynamics",
          { { "fxbypass", 1 }, { "fx3On", 1 } },
          { { "postBypass", 1 } } },
        { "effects bypass alone does not", { { "fxbypass", 1 } }, { { "postBypass", 0 } } },
        { "a stored post bypass stays",
          { { "fxbypass", 1 }, { "fx3On", 1 }, { "postBypass", 0 } },
          { { "postBypass", 0 } } },
        { "parameters added later get the values older states played with",
          {},
          { { "fx1Sync", 0 },           { "fx1PingPong", 1 },    { "p9Dry", 0.70710677 },    { "p9Sub", 0.5 },
            { "p10Level", 1 },          { "p10Intensity", 0.4 }, { "p10Rate", 0.3 },         { "fx1Width", 1 },
            { "zivIrodGain", 0.5 },     { "eqHighPass", 20 },    { "eqLowPass", 20000 },     { "fx1Mod", 0 },
            { "dechugBand", 315 },      { "deharshBand", 4000 }, { "cabMic1Position", 0.9 }, { "cabMic2Type", 2 },
            { "cabMic2Position", 0.5 }, { "cabMic1Enabled", 1 }, { "cabMic2Enabled", 0 },    { "cabMic1Level", 0 } } },
        { "stored values stay",
          { { "fx1PingPong", 0 }, { "p9Dry", 0.2 }, { "cabMic2Type", 5 }, { "ampBoost", 1 } },
          { { "fx1PingPong", 0 }, { "p9Dry", 0.2 }, { "cabMic2Type", 5 }, { "ampBoost", 1 } } },
    };

    juce::Random random (3);
    for (const auto& c : cases)
    {
        // A new processor for each case, so no value restored by one case can satisfy the next.
        KAVAMPAudioProcessor processor;
        // Every parameter off its default, so a repair that did not happen shows.
        setAllOffDefault (processor, random);
        restore (processor, stateWith (c.state));
        // The tolerance covers values such as 0.4 that have no exact float.
        for (const auto& e : c.expected)
            EXPECT_NEAR (plain (processor, e.id), e.value, 1e-6) << c.what << ": " << e.id;
    }
}

TEST (ProcessorState, RepairsWorkOnPresetTreesToo)
{
    // The preset loader runs the repairs on a tree of its own; entries go at the end, values as numbers.
    juce::ValueTree tree ("PARAMS");
    // The value is text here, as it is in a tree read from XML, so the repair has to convert it.
    tree.appendChild ({ "PARAM", { { "id", "pedalBoard" }, { "value", "9" } } }, nullptr);
    KAVAMPAudioProcessor::ensurePedalSlotsInState (tree);
    KAVAMPAudioProcessor::ensureFxModeInState (tree);

    EXPECT_EQ (tree.getChild (0).getProperty ("id").toString(), "pedalBoard");
    // The missing codes are appended in this order. pedalBoard is there already and gets no second
    // entry.
    EXPECT_EQ (tree.getChild (1).getProperty ("id").toString(), "pedalChain");
    EXPECT_EQ (static_cast<int> (tree.getChild (1).getProperty ("value")), 18);
    EXPECT_EQ (tree.getChild (2).getProperty ("id").toString(), "pedalSlots");
    EXPECT_EQ (tree.getChild (3).getProperty ("id").toString(), "fxStereo");

    // A tree that is repaired already stays as it is.
    const auto before = tree.toXmlString();
    // The second run has to recognise the entries the first one added; otherwise each pass would
    // append duplicates.
    KAVAMPAudioProcessor::ensurePedalSlotsInState (tree);
    KAVAMPAudioProcessor::ensureFxModeInState (tree);
    EXPECT_EQ (tree.toXmlString(), before);
}

//==============================================================================
// Blobs that must change nothing at all.
TEST (ProcessorState, RefusedBlobsLeaveEverythingAsItWas)
{
    KAVAMPAudioProcessor processor;
    juce::Random random (11);
    // With everything off its default, a reset shows up just as clearly as a partly loaded blob.
    setAllOffDefault (processor, random);
    learn (processor, "output", true, juce::MidiMessage::controllerEvent (5, 20, 127));
    const auto valid = save (processor);
    const auto* validBytes = static_cast<const char*> (valid.getData());

    // Each blob carries a name for the failure message. The cuts taken below go byte by byte
    // through the eight header bytes, then in steps that grow by about an eighth. They stop before
    // the cut that would lose only the terminating zero, as that one still holds the whole text.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> blobs;
    blobs.emplace_back ("empty", juce::MemoryBlock());
    // Cut anywhere, including inside the root element's attributes, which would still parse.
    for (size_t size = 1; size + 1 < valid.getSize(); size += 1 + size / 8)
        blobs.emplace_back ("cut to " + juce::String (size), juce::MemoryBlock (validBytes, size));
    for (int i = 0; i < 20; ++i)
    {
        // Sizes run from 16 to 4015 bytes, so there is always room for a full header.
        juce::MemoryBlock noise (static_cast<size_t> (16 + random.nextInt (4000)));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        // Half of them framed, so the noise reaches the XML parser.
        if (i % 2 == 0)
            noise = frame (noise.toString(), static_cast<int> (noise.getSize()));
        blobs.emplace_back ("random bytes " + juce::String (i), noise);
    }
    // Skips the eight header bytes and drops the final zero, which leaves the bare XML text.
    blobs.emplace_back ("XML without framing", juce::MemoryBlock (validBytes + 8, valid.getSize() - 9));
    blobs.emplace_back ("length beyond the data", frame ("<PARAMS/>", 1000));
    // Framed by hand with a correct length, so that only the content can be the reason for
    // refusing it.
    blobs.emplace_back ("not XML", frame ("hello"));
    blobs.emplace_back ("wrong root", wrap ("<STATE><PARAM id=\"input\" value=\"3\"/></STATE>"));
    blobs.emplace_back ("root in other case", wrap ("<params><PARAM id=\"input\" value=\"3\"/></params>"));
    // An entity that expands into itself would recurse until the stack runs out.
    blobs.emplace_back ("recursive entity", frame ("<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY a \"&xa;\">]>"
                                                   "<PARAMS x=\"&a;\"><PARAM id=\"input\" value=\"1\"/></PARAMS>"));
    // Markup the framework's parser reads but our states never hold.
    blobs.emplace_back ("comment", frame ("<PARAMS><!-- --><PARAM id=\"input\" value=\"1\"/></PARAMS>"));
    blobs.emplace_back ("nested deeper than any state",
                        frame ("<PARAMS>" + juce::String::repeatedString ("<a>", 100)
                               + juce::String::repeatedString ("</a>", 100) + "</PARAMS>"));

    processor.inputLearn.prepare (48000.0);
    // A running input learn keeps its token in request. A refused blob that cancelled the learn
    // would change that number.
    const int token = processor.inputLearn.start();
    for (const auto& [what, blob] : blobs)
    {
        restore (processor, blob);
        // Compares whole blobs, covering parameters, bindings and path at once. The processor is
        // reused, so a change let through by one blob also fails the ones after it.
        EXPECT_EQ (save (processor), valid) << what;
        EXPECT_EQ (processor.inputLearn.request.load(), token) << what << ": input learn was cancelled";
    }
}

// Blobs that are accepted but carry values nobody should play with.
TEST (ProcessorState, HostileContentLoadsAsFiniteValuesInRange)
{
    // The text goes into the attribute as it stands; expected is the plain value after loading.
    struct Value
    {
        const char* id;
        const char* text;
        float expected;
    };
    // The whole text must be a number: "1.5x" and "0x10" give the default, not 1.5 or 16, while
    // outer spaces and a leading plus are accepted. Infinity and the overflowing "1e999" count as
    // unusable and also give the default, unlike 999, which is finite and is clamped.
    const Value values[] {
        { "ampProfile", "abc", 6.0f }, // not a number: the default
        { "depth", "nan", 0.5f },      { "gate", "inf", -66.6f },    { "presence", "-inf", 0.0f },
        { "tight", "1e999", 0.0f },    { "eq_mid", "0x10", 0.0f },   { "tame", "", 0.0f },
        { "eq_high", "1.5x", 0.0f },   { "input", "999", 24.0f }, // out of range: clamped
        { "output", "-1e30", -24.0f }, { "irChoice", "  3 ", 3.0f }, { "fx1Time", "+0.25", 0.25f },
    };

    juce::MemoryOutputStream text;
    // Starts with entries that must be passed over or defaulted: one without an id, one with an
    // unknown id, one without a value, and one nested where parameters are not expected.
    text << "<PARAMS customIrPath=\"relative/cab.wav\"><PARAM value=\"1\"/><PARAM id=\"noSuchId\" "
            "value=\"nan\"/><PARAM id=\"pre\"/><JUNK><PARAM id=\"input\" value=\"nan\"/></JUNK>";
    for (const auto& v : values)
        text << "<PARAM id=\"" << v.id << "\" value=\"" << v.text << "\"/>";

    KAVAMPAudioProcessor processor;
    auto& map = processor.midiControlMap;

    // Thousands of bindings, most of them malformed.
    juce::Random random (5);
    // Holds numbers too large for an int, the 0 that marks an unbound target, and 256, whose low
    // byte is zero and so names no controller or note.
    const char* keys[] { "65", "-2147483648", "99999999999999999999", "16384", "0", "256", "x", "1e9", "8195.7" };
    text << "<MidiMappings><Binding/><Binding parameter=\"input\"/><Binding key=\"65\"/>";
    for (int i = 0; i < 5000; ++i)
    {
        // Draws up to 99 past the last target, and those become unknown names. Targets also repeat
        // many times over the 5000 rounds, so duplicates are covered.
        const auto target = random.nextInt (map.targetCount + 100);
        text << "<Binding parameter=\""
             << (target < map.targetCount ? map.targets[static_cast<size_t> (target)].id
                                          : "unknown" + juce::String (target))
             << "\" key=\"" << (i % 3 == 0 ? juce::String (random.nextInt (20000)) : juce::String (keys[i % 9]))
             << "\"/>";
    }
    text << "</MidiMappings></PARAMS>";

    // The XML is well formed, so the framework's own writer can frame it; only the content is
    // hostile.
    restore (processor, wrap (text.toString()));

    for (auto* p : rangedParameters (processor))
    {
        const float value = processor.parameters.getRawParameterValue (p->getParameterID())->load();
        const auto& range = p->getNormalisableRange();
        // NaN fails this check too, and the check covers parameters the text never mentioned.
        EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end) << p->getParameterID();
    }
    for (const auto& v : values)
        EXPECT_NEAR (plain (processor, v.id), v.expected, 1e-4) << v.id << " = '" << v.text << "'";

    int bound = 0;
    for (int i = 0; i < map.targetCount; ++i)
    {
        // Zero means that nothing is bound to the target.
        const int key = map.targets[static_cast<size_t> (i)].key.load();
        if (key == 0)
            continue;
        ++bound;
        // The low byte is a controller or note number plus one, hence 1 to 128; the bits above it
        // must stay below 16384.
        EXPECT_TRUE (key > 0 && key < 16384 && (key & 255) >= 1 && (key & 255) <= 128) << key;
    }
    // Without a minimum the loop would also pass if every binding had been thrown away.
    EXPECT_GT (bound, 50);

    // What was accepted saves and restores as it is.
    const auto once = save (processor);
    // Starts from defaults, so equal blobs mean that the saved state alone carries everything and
    // that loading it changes nothing further.
    KAVAMPAudioProcessor fresh;
    restore (fresh, once);
    EXPECT_EQ (save (fresh), once);
    // The relative path is kept as text although no file is loaded from it.
    EXPECT_EQ (xmlOf (once)->getStringAttribute ("customIrPath"), "relative/cab.wav");
}

//==============================================================================
class UserResponsePath : public testing::Test
{
protected:
    // Runs before each test, so a readable file is there before any path to it is used.
    void SetUp() override { writeImpulse (wavFile.getFile()); }

    // A short readable response.
    static void writeImpulse (const juce::File& file)
    {
        // A FileOutputStream on an existing file writes at its end, so an old file has to go
        // first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // On success the writer owns the stream. Its destructor finishes the file, which is
        // therefore complete once this function returns.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 1, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> impulse (1, 64);
        impulse.clear();
        impulse.setSample (0, 0, 0.5f);
        writer->writeFromAudioSampleBuffer (impulse, 0, 64);
    }

    // A response loaded from a file that is gone by the time the state comes back.
    void loadVanished (KAVAMPAudioProcessor& processor)
    {
        // Leaves the processor with a response in memory and a path that no longer leads to a
        // file, so a response still present after a restore cannot have been read again from that
        // path.
        writeImpulse (loadedFile.getFile());
        ASSERT_TRUE (processor.loadCustomIrFile (loadedFile.getFile()));
        loadedFile.getFile().deleteFile();
    }

    juce::TemporaryFile wavFile { ".wav" };
    juce::TemporaryFile loadedFile { ".wav" };
    // Initialised from loadedFile and therefore declared after it; members are built in the order
    // of their declaration.
    const juce::String loaded = loadedFile.getFile().getFullPathName();
    const juce::String missing = "/responses/missing.wav";
};

TEST_F (UserResponsePath, FollowsTheStateAndAnEmptyPathClearsTheResponse)
{
    struct Case
    {
        const char* what;
        std::optional<juce::String> statePath; // none: an older state without the attribute
        juce::String expectedPath;
        bool responseKept;
    };
    // What counts is whether the stored path equals the current one. If the file is missing, the
    // same path keeps the response in memory, while a different path drops it and is still
    // remembered.
    const Case cases[] {
        { "older state keeps the current response", std::nullopt, loaded, true },
        { "empty path clears it", juce::String(), {}, false },
        { "a missing file elsewhere drops the response, keeps its path", missing, missing, false },
        { "the same missing file keeps the response", loaded, loaded, true },
        { "a relative path is never opened", juce::String ("cab.wav"), "cab.wav", false },
        { "a readable file is taken", wavFile.getFile().getFullPathName(), wavFile.getFile().getFullPathName(), true },
    };

    for (const auto& c : cases)
    {
        KAVAMPAudioProcessor processor;
        // Every case starts with a response loaded, so both keeping and clearing it can be seen.
        loadVanished (processor);

        juce::ValueTree state ("PARAMS");
        // The attribute is left out altogether for an older state, which is not the same as
        // writing it empty.
        if (c.statePath)
            state.setProperty ("customIrPath", *c.statePath, nullptr);
        restore (processor, wrap (state.toXmlString()));

        EXPECT_EQ (processor.cabinetIrs.getCustomIrPath(), c.expectedPath) << c.what;
        // The next save must carry the path too, or it would be lost after one more round trip.
        EXPECT_EQ (xmlOf (save (processor))->getStringAttribute ("customIrPath"), c.expectedPath) << c.what;
        if (c.statePath && *c.statePath == wavFile.getFile().getFullPathName())
            continue; // the loader decides what becomes of the previous response
        EXPECT_EQ (processor.cabinetIrs.hasUserResponse(), c.responseKept) << c.what;
        // The flag and the convolver have to agree: a flag without a convolver would promise a
        // response that cannot be played.
        EXPECT_EQ (processor.cabinetIrs.loadUserConvolver() != nullptr, c.responseKept) << c.what;
    }
}

TEST_F (UserResponsePath, LoaderRefusesWhatItCannotRead)
{
    KAVAMPAudioProcessor processor;
    EXPECT_FALSE (processor.loadCustomIrFile (juce::File (missing)));
    // A directory exists but holds no audio, so checking for existence alone would not be enough.
    EXPECT_FALSE (processor.loadCustomIrFile (wavFile.getFile().getParentDirectory()));
    juce::TemporaryFile text { ".wav" };
    // The name ends in .wav but the content is plain text, so the loader has to judge by the
    // content.
    ASSERT_TRUE (text.getFile().replaceWithText ("not audio"));
    EXPECT_FALSE (processor.loadCustomIrFile (text.getFile()));
    // None of the three refusals may leave its path behind, as it would end up in the next saved
    // state.
    EXPECT_EQ (processor.cabinetIrs.getCustomIrPath(), "");

    // A good file still loads after the refusals.
    EXPECT_TRUE (processor.loadCustomIrFile (wavFile.getFile()));
    EXPECT_EQ (processor.cabinetIrs.getCustomIrPath(), wavFile.getFile().getFullPathName());
    EXPECT_TRUE (processor.cabinetIrs.hasUserResponse());
}

TEST (ProcessorState, RestoreRequestsTheAmpWindowForTheRestoredSwitches)
{
    KAVAMPAudioProcessor processor;
    restore (processor, stateWith ({ { "ampBank", 1 }, { "ampBoost", 0 } }));
    EXPECT_TRUE (processor.requestedBank);
    EXPECT_FALSE (processor.requestedBoost);
    // Reads the flag and clears it in one step, so the check at the end can pass only if the
    // second restore raises it again.
    EXPECT_TRUE (processor.ampUpdatePending.exchange (false));

    // Both switches swap their values, so a request left over from the first restore would fail on
    // either one.
    restore (processor, stateWith ({ { "ampBank", 0 }, { "ampBoost", 1 } }));
    EXPECT_FALSE (processor.requestedBank);
    EXPECT_TRUE (processor.requestedBoost);
    EXPECT_TRUE (processor.ampUpdatePending.load());
}
} // namespace
