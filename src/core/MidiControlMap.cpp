/*
 * Keeps the parameter count and the pedal chain's value pointer for later use, while both message
 * functions ignore what they are given and change nothing.
 */
#include "core/MidiControlMap.h"

void MidiControlMap::initialise (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                 std::atomic<float>* pedalChainValue)
{
    targetCount = parameters.size();
    chainValue = pedalChainValue;
}

bool MidiControlMap::relevant (const juce::MidiMessage& message) const noexcept
{
    juce::ignoreUnused (message);
    return false;
}

void MidiControlMap::process (const juce::MidiMessage& message) noexcept
{
    juce::ignoreUnused (message);
}
