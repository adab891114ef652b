#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Repairs of states written before later parameters existed; state restore and the preset loader
// run them on every tree they take.
namespace kavamp::state
{
// Gives a state without "pedalChain" the chain its older board, slots or order code describes,
// and writes the older codes back from it.
void ensurePedalSlotsInState (juce::ValueTree& state);

// Splits the one effects stereo switch of older states, maps their fifth chamber type, and adds
// every later parameter with the value older states played with.
void ensureFxModeInState (juce::ValueTree& state);
} // namespace kavamp::state
