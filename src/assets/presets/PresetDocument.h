#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The preset state document: the parameter tree's state as XML, root "PARAMS", one "PARAM"
// child per parameter. Factory presets, user preset files and the processor's state share it.
namespace kavamp::presetDocument
{
// The state the text holds; invalid when it is not XML or its root is not a parameter state, so
// a stray document can never replace the type of the live tree.
juce::ValueTree parse (const juce::String& text);

// The state of a preset file; invalid when the file is missing or does not hold one.
juce::ValueTree read (const juce::File& file);

// Writes the state with the framework's XML writer (declaration, UTF-8, wrapped at 60 columns),
// replacing the file whole; false when it could not be written.
bool write (const juce::ValueTree& state, const juce::File& file);
} // namespace kavamp::presetDocument
