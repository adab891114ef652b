/*
 * Binds MIDI controllers and notes to plug-in parameters, either directly or through slot targets
 * that follow whichever pedal the chain code places in a slot. initialise must run first: it fills
 * one target list with the parameters, then the slot controls, and the other methods use indices
 * into that list. Incoming messages are reduced to an integer key, which process either stores in
 * the target being learned or compares with the stored keys. The learn word and the keys are
 * atomics shared between the editor and message processing, and save and restore carry the keys by
 * target ID.
 */
#include "core/state/MidiControlMap.h"

#include "core/state/StateTree.h"

#include <cmath>

// Row is the pedal number minus 1. Column 0 is the on switch, 1 to 5 are knobs, 6 and 7 are
// switches, and nullptr marks a control the pedal lacks. Column order is independent of layout
// order: p4Level is column 2 here though it is added after p4High. Moving an entry changes what
// existing slot bindings control.
const std::array<std::array<const char*, MidiControlMap::controlsPerSlot>, MidiControlMap::numPedals>
    MidiControlMap::controlIDs { {
        { "p1On", "p1Drive", "p1Tone", "p1Level", "p1Mix", nullptr, "p1Mode", nullptr },
        { "p2On", "p2Dist", "p2Tone", "p2Level", "p2Mix", nullptr, "p2Mode", nullptr },
        { "p3On", "p3Fuzz", "p3Tone", "p3Burn", "p3Mix", nullptr, "p3Mode", nullptr },
        { "p4On", "p4Dist", "p4Level", "p4High", "p4Low", "p4Mix", "p4Mode", nullptr },
        { "p5On", "p5Level", "p5Tone", "p5Drive", nullptr, nullptr, nullptr, nullptr },
        { "p6On", "p6Bass", "p6Tone", "p6Level", "p6Drive", nullptr, "p6Push", nullptr },
        { "p7On", "p7Loudness", "p7Filter", "p7Sustain", "p7Mix", nullptr, "p7Crunch", "p7Scoop" },
        { "zivIrodOn", "zivIrodGain", "zivIrodTreble", "zivIrodOutput", nullptr, nullptr, nullptr, nullptr },
        { "p9On", "p9Sub", "p9Up", "p9Dry", "p9Tone", nullptr, nullptr, nullptr },
        { "p10On", "p10Level", "p10Intensity", "p10Depth", "p10Rate", nullptr, "p10Vibrato", "p10High" },
    } };

namespace
{
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier bindingType { "Binding" };
const juce::Identifier parameterProperty { "parameter" };
const juce::Identifier keyProperty { "key" };

// Pedal parameters are reached through the slot targets only.
bool isPedalParameterId (const juce::String& id)
{
    // The digit test keeps other IDs that start with p out: "p10Rate" matches, "pedalChain" and
    // "postBypass" do not.
    return id.startsWith ("zivIrod") || (id.length() >= 2 && id[0] == 'p' && juce::CharacterFunctions::isDigit (id[1]));
}

struct MessageKey
{
    int key = 0;        // 0: the message has no key
    int stateIndex = 0; // its byte in the key states
    bool isNote = false;
};

MessageKey keyOf (const juce::MidiMessage& message) noexcept
{
    const bool isController = message.isController();
    const bool isNote = message.isNoteOnOrOff();
    if (! isController && ! isNote)
        return {};

    const int channel = message.getChannel() - 1;
    const int number = isController ? message.getControllerNumber() : message.getNoteNumber();
    // The number is stored plus 1 so that 0 can mean no key: controller 7 on channel 1 has key 8
    // and state index 7. Note 60 on channel 2 has key 317 plus noteBit and state index 256 + 128 +
    // 60 = 444. The highest index is 4095, so keyStates needs 4096 entries.
    return { channel * 256 + number + 1 + (isNote ? MidiControlMap::noteBit : 0),
             channel * 256 + (isNote ? 128 : 0) + number, isNote };
}

bool validKey (int key) noexcept
{
    // The low byte holds the number plus 1, so 1 to 128 covers the MIDI range. The upper limit
    // still admits toggleBit.
    const int number = key & 255;
    return key >= 0 && key < 2 * MidiControlMap::toggleBit && number >= 1 && number <= 128;
}
} // namespace

void MidiControlMap::initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                 std::atomic<float>* pedalChainValue)
{
    chainValue = pedalChainValue;

    targetCount = 0;
    for (auto* parameter : parameters)
    {
        // Parameters beyond the limit get no target, which keeps the end of the array free for the
        // slot targets.
        if (targetCount >= maxParameterTargets)
            break;
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            auto& target = targets[static_cast<size_t> (targetCount++)];
            target.id = ranged->getParameterID();
            target.parameter = ranged;
            target.hidden = isPedalParameterId (target.id);
        }
    }

    // Looks up each table ID once, so that resolve can later work from indices without comparing
    // strings.
    for (size_t pedal = 0; pedal < controlIDs.size(); ++pedal)
        for (size_t column = 0; column < controlsPerSlot; ++column)
            if (const auto* id = controlIDs[pedal][column])
                for (int i = 0; i < targetCount; ++i)
                    if (targets[static_cast<size_t> (i)].id == id)
                    {
                        pedalControls[pedal][column] = targets[static_cast<size_t> (i)].parameter;
                        break;
                    }

    // Slot targets follow the parameters directly, one run of controlsPerSlot for each slot. Their
    // IDs name the position, such as "midiBlock1Knob3", so a saved binding belongs to the slot and
    // not to the pedal in it.
    firstSlotTarget = targetCount;
    for (int slot = 1; slot <= numSlots; ++slot)
        for (int column = 0; column < controlsPerSlot; ++column)
            targets[static_cast<size_t> (targetCount++)].id =
                "midiBlock" + juce::String (slot) + controlName (column).removeCharacters (" ");
}

//==============================================================================
int MidiControlMap::pedalInSlot (int slot) const noexcept
{
    int code = 1;
    if (chainValue != nullptr)
    {
        const float value = chainValue->load (std::memory_order_relaxed);
        // Not-a-number becomes 0, which empties the slots; other values are limited before the
        // integer conversion.
        code = std::isnan (value) ? 0 : static_cast<int> (juce::jlimit (0.0f, 65535.0f, value));
    }

    // Each slot takes four bits, lowest slot first: code 49 is 0x31, so slot 0 holds pedal 1 and
    // slot 1 holds pedal 3.
    const auto field = [code] (int s) { return (code >> (4 * s)) & 15; };
    const int pedal = field (slot);
    if (pedal == 0 || pedal > numPedals)
        return 0;
    // A pedal listed twice counts only in its lowest slot, so code 0x11 leaves slot 1 empty.
    for (int lower = 0; lower < slot; ++lower)
        if (field (lower) == pedal)
            return 0;
    return pedal;
}

// Slot targets are looked up anew on each call, so a binding follows changes of the chain. With
// code 49, slot offset 11 is slot 1, column 3, which is p3Burn. Callers must handle null, given
// for a bad index, an empty slot or a control the pedal lacks.
juce::RangedAudioParameter* MidiControlMap::resolve (int index) const noexcept
{
    if (! inRange (index))
        return nullptr;
    if (! isSlotTarget (index))
        return targets[static_cast<size_t> (index)].parameter;

    const int offset = index - firstSlotTarget;
    const int pedal = pedalInSlot (offset / controlsPerSlot);
    return pedal > 0 ? pedalControls[static_cast<size_t> (pedal - 1)][static_cast<size_t> (offset % controlsPerSlot)]
                     : nullptr;
}

//==============================================================================
bool MidiControlMap::relevant (const juce::MidiMessage& message) const noexcept
{
    // While learning, any controller or note message counts; otherwise its key must match a
    // binding, with the toggle bit masked off.
    const auto key = keyOf (message).key;
    if (key == 0)
        return false;
    if (learnTarget.load() >= 0)
        return true;
    for (int i = 0; i < targetCount; ++i)
        if ((targets[static_cast<size_t> (i)].key.load (std::memory_order_relaxed) & ~toggleBit) == key)
            return true;
    return false;
}

void MidiControlMap::process (const juce::MidiMessage& message) noexcept
{
    const auto [key, stateIndex, isNote] = keyOf (message);
    if (key == 0)
        return;

    // A note-on with velocity 0 counts as a release. Controllers are on from 64 upwards.
    const int value = isNote ? (message.isNoteOn() ? message.getVelocity() : 0) : message.getControllerValue();
    const bool on = isNote ? value > 0 : value > 63;
    auto& keyState = keyStates[static_cast<size_t> (stateIndex)];
    const bool risingEdge = on && keyState == 0;
    // Updated before the learn step, so the press that teaches a binding is not taken for a new
    // edge while it is held.
    keyState = on ? 1 : 0;

    int learning = learnTarget.load();
    // A note release cannot be learned; it goes on to the existing bindings.
    if (learning >= 0 && (! isNote || message.isNoteOn()))
    {
        const int index = learning & ~toggleBit;
        // The word is shared with the editor: never trust it as an index.
        if (! inRange (index))
        {
            // The exchange clears only the word that was read, so a newer request from the editor
            // survives.
            learnTarget.compare_exchange_strong (learning, -1);
            return;
        }
        // If the editor cancelled or replaced the request meanwhile, the exchange fails and the
        // message is handled as ordinary input.
        if (learnTarget.compare_exchange_strong (learning, -1))
        {
            // The toggle bit travels from the learn word into the stored key, so the mode chosen
            // in startLearn becomes part of the binding.
            targets[static_cast<size_t> (index)].key.exchange (key + (learning & toggleBit));
            bindingsChanged.store (true);
            return;
        }
    }

    // The loop does not stop at the first match, so one key can drive several targets.
    for (int i = 0; i < targetCount; ++i)
    {
        const auto& target = targets[static_cast<size_t> (i)];
        const int bound = target.key.load (std::memory_order_relaxed);
        if ((bound & ~toggleBit) != key || target.hidden)
            continue;

        auto* parameter = resolve (i);
        if (parameter == nullptr)
            continue;

        if ((bound & toggleBit) != 0)
        {
            // Only the change from off to on flips the parameter: a controller sending 60, 70, 90
            // flips it once, at 70.
            if (risingEdge)
                parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
        }
        else if (parameter->isBoolean())
        {
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
        }
        else
        {
            // The full MIDI range maps to the normalised range, so 127 gives exactly 1 and 0 gives
            // 0.
            parameter->setValueNotifyingHost (static_cast<float> (value) / 127.0f);
        }
    }
}

//==============================================================================
juce::ValueTree MidiControlMap::save() const
{
    juce::ValueTree mappings (mappingsType);
    for (int i = 0; i < targetCount; ++i)
    {
        const auto& target = targets[static_cast<size_t> (i)];
        // Unbound targets are left out, which matches restore, where a target without an entry
        // ends up with key 0.
        if (const int key = target.key.load(); key != 0)
            mappings.appendChild ({ bindingType, { { parameterProperty, target.id }, { keyProperty, key } } }, nullptr);
    }
    return mappings;
}

void MidiControlMap::restore (const juce::ValueTree& mappings)
{
    // Learning stops and old keys are cleared first, so the tree replaces the bindings instead of
    // merging with them.
    learnTarget.store (-1);
    for (int i = 0; i < targetCount; ++i)
        targets[static_cast<size_t> (i)].key.store (0);

    for (const auto& binding : mappings)
    {
        // Pedal IDs are matched through the chain as it stands now, so the chain value has to be
        // in place before this runs.
        const int index = targetIndex (binding.getProperty (parameterProperty).toString());
        const auto number = kavamp::state::numberFrom (binding.getProperty (keyProperty));
        // The range is checked while the number is still a double, because converting one that
        // does not fit an int is undefined.
        if (index < 0 || ! number || *number < 0.0 || *number >= 2.0 * toggleBit)
            continue;
        const int key = static_cast<int> (*number);
        if (validKey (key))
            targets[static_cast<size_t> (index)].key.store (key);
    }
}

//==============================================================================
bool MidiControlMap::startLearn (int index, bool toggle) noexcept
{
    if (! inRange (index))
        return false;
    // Index and mode share one word, so process takes both in a single exchange; -1 means nothing
    // is being learned. A pending request is replaced.
    learnTarget.exchange (index + (toggle ? toggleBit : 0));
    return true;
}

void MidiControlMap::cancelLearn() noexcept
{
    learnTarget.exchange (-1);
}

void MidiControlMap::clear (int index) noexcept
{
    if (! inRange (index))
        return;
    targets[static_cast<size_t> (index)].key.exchange (0);
    bindingsChanged.store (true);
    // Ends any pending learn, even one for another target.
    learnTarget.exchange (-1);
}

//==============================================================================
int MidiControlMap::targetIndex (const juce::String& id) const
{
    // Slots are searched before plain IDs, so a pedal's own parameter ID leads to the slot holding
    // that pedal. With code 49, "p3Tone" gives slot 1, column 2. Without that pedal in the chain,
    // the search below finds the parameter's own target, which process skips as hidden.
    if (firstSlotTarget >= 0)
        for (int slot = 0; slot < numSlots; ++slot)
            if (const int pedal = pedalInSlot (slot); pedal > 0)
                for (int column = 0; column < controlsPerSlot; ++column)
                    if (const auto* control = controlIDs[static_cast<size_t> (pedal - 1)][static_cast<size_t> (column)];
                        control != nullptr && id == control)
                        return firstSlotTarget + controlsPerSlot * slot + column;

    for (int i = 0; i < targetCount; ++i)
        if (targets[static_cast<size_t> (i)].id == id)
            return i;
    return -1;
}

bool MidiControlMap::hiddenPedal (int index) const
{
    return inRange (index) && targets[static_cast<size_t> (index)].hidden;
}

juce::String MidiControlMap::controlName (int column)
{
    // initialise also builds the slot target IDs from these names, so changing a text breaks the
    // match with saved bindings.
    if (column == 0)
        return "On";
    if (column <= 5)
        return "Knob " + juce::String (column);
    return "Switch " + juce::String (column - 5);
}

juce::String MidiControlMap::targetName (int index) const
{
    if (! inRange (index))
        return {};
    if (! isSlotTarget (index))
    {
        const auto* parameter = targets[static_cast<size_t> (index)].parameter;
        return parameter != nullptr ? parameter->getName (60) : juce::String();
    }

    const int offset = index - firstSlotTarget;
    const auto* parameter = resolve (index);
    // Slots count from 1 in the text: offset 11 with pedal 3 in slot 1 reads "Block 2 Knob 3
    // (Hyper Burn)".
    return "Block " + juce::String (offset / controlsPerSlot + 1) + " " + controlName (offset % controlsPerSlot)
           + (parameter != nullptr ? " (" + parameter->getName (50) + ")" : juce::String (" (not available)"));
}

juce::String MidiControlMap::description (int index) const
{
    if (! inRange (index))
        return {};
    const int key = targets[static_cast<size_t> (index)].key.load();
    if (key == 0)
        return "Unassigned";
    // Undoes the packing of keyOf: key 8 reads "Ch 1 CC 7 (absolute)".
    return "Ch " + juce::String (((key >> 8) & 15) + 1) + ((key & noteBit) != 0 ? " Note " : " CC ")
           + juce::String ((key & 255) - 1) + ((key & toggleBit) != 0 ? " (toggle)" : " (absolute)");
}

bool MidiControlMap::toggleTarget (int index) const
{
    if (! inRange (index))
        return false;
    if (isSlotTarget (index))
    {
        const int column = (index - firstSlotTarget) % controlsPerSlot;
        // Answered from the column alone, so the result holds even while the slot is empty.
        return column == 0 || column >= 6;
    }
    const auto* parameter = targets[static_cast<size_t> (index)].parameter;
    return parameter != nullptr && parameter->isBoolean();
}
