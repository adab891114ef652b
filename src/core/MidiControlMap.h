#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Bindings of MIDI controllers and notes to the processor's controls.
class MidiControlMap
{
public:
    void initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                     std::atomic<float>* pedalChainValue);

    // Whether the block must be split at this message. No binding can be learnt yet, so no
    // message is relevant.
    bool relevant (const juce::MidiMessage& message) const noexcept;
    void process (const juce::MidiMessage& message) noexcept;

    // -1 when idle; else the target being learnt, plus 8192 in toggle mode.
    std::atomic<int> learnTarget { -1 };
    std::atomic<bool> bindingsChanged { false };

private:
    int targetCount = 0;
    std::atomic<float>* chainValue = nullptr;
};
