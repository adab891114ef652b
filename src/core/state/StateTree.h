#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace juce
{
class AudioProcessorValueTreeState;
}

// Reading and repairing "PARAM" entries of a saved state tree. Saved states come from outside
// (host projects, preset files), so nothing here trusts the text it reads.
namespace kavamp::state
{
// A finite number from a property: a numeric value, or text that is nothing but a number.
// Locale-independent; empty for anything else, not-a-number and infinities included.
std::optional<double> numberFrom (const juce::var& value);

// The first "PARAM" child whose "id" is the ID; invalid when there is none.
juce::ValueTree entryFor (const juce::ValueTree& state, const juce::String& id);
bool hasValue (const juce::ValueTree& state, const juce::String& id);

// The entry's value as a number; 0 when the entry, its value or a number is missing.
double readValue (const juce::ValueTree& state, const juce::String& id);

// Adds the entry (at the end of the root) when missing; writes the value only where it has none.
void ensureValue (juce::ValueTree& state, const juce::String& id, double value);
// Adds the entry when missing and always writes the value.
void setValue (juce::ValueTree& state, const juce::String& id, double value);

// Gives every entry of a known parameter a value it can take: anything but a finite number
// becomes the parameter's default, numbers are clamped to the range.
void sanitiseValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);
} // namespace kavamp::state

// Older states lack some switches; they load as off.
void ensureBoolParameterInState (juce::ValueTree& state, const juce::String& id);
