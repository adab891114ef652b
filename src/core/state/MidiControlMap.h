#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

// Bindings of MIDI controllers and notes to the processor's controls.
//
// Targets are the processor's parameters (in host order) followed by 32 pedal-slot controls:
// per board slot its on switch, five knobs and two switches, which act on whatever pedal stands
// in that slot when the message arrives.
//
// Binding key: bits 0-7 the controller or note number + 1, bits 8-11 the channel - 1, plus
// noteBit for a note and toggleBit in toggle mode; 0 means unassigned.
class MidiControlMap
{
public:
    static constexpr int maxTargets = 256;
    static constexpr int maxParameterTargets = 224;
    static constexpr int numSlots = 4;
    static constexpr int controlsPerSlot = 8;
    static constexpr int numPedals = 10;
    static constexpr int noteBit = 4096;
    static constexpr int toggleBit = 8192;

    // Per pedal number 1..10: on switch, knobs 1..5, switches 1..2; null where it has none.
    static const std::array<std::array<const char*, controlsPerSlot>, numPedals> controlIDs;

    struct Target
    {
        juce::String id;
        juce::RangedAudioParameter* parameter = nullptr; // none for a slot target
        std::atomic<int> key { 0 };
        bool hidden = false;
    };

    void initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                     std::atomic<float>* pedalChainValue);

    // Audio thread: whether the block must be split at this message, and applying it.
    bool relevant (const juce::MidiMessage& message) const noexcept;
    void process (const juce::MidiMessage& message) noexcept;

    // State thread.
    juce::ValueTree save() const;
    void restore (const juce::ValueTree& mappings);

    // Editor side. Learning and clearing are refused for an index outside the map.
    bool startLearn (int index, bool toggle) noexcept;
    void cancelLearn() noexcept;
    void clear (int index) noexcept;

    int targetIndex (const juce::String& id) const;
    bool hiddenPedal (int index) const;
    juce::String targetName (int index) const;
    juce::String description (int index) const;
    bool toggleTarget (int index) const;
    static juce::String controlName (int column);

    // The parameter a slot target acts on now, or null; pedal number 1..10 of a slot, or 0.
    juce::RangedAudioParameter* resolve (int index) const noexcept;
    int pedalInSlot (int slot) const noexcept;

    std::array<Target, maxTargets> targets;
    std::array<std::uint8_t, 4096> keyStates {};
    std::atomic<int> learnTarget { -1 };
    std::atomic<bool> bindingsChanged { false };
    int targetCount = 0;
    int firstSlotTarget = -1;

private:
    bool isSlotTarget (int index) const noexcept { return firstSlotTarget >= 0 && index >= firstSlotTarget; }
    bool inRange (int index) const noexcept { return index >= 0 && index < targetCount; }

    std::atomic<float>* chainValue = nullptr;
    std::array<std::array<juce::RangedAudioParameter*, controlsPerSlot>, numPedals> pedalControls {};
};
