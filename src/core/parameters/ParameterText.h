#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Value texts shared by the parameter layout and its groups.
namespace zorvamp
{
// Knob text for the IDs of the knob and effect-knob sets, default attributes for any other ID.
juce::AudioParameterFloatAttributes normalizedKnobAttributes (const juce::String& parameterId);

bool isFxKnob (const juce::String& parameterId);

juce::AudioParameterFloatAttributes distanceAttributes();
juce::AudioParameterFloatAttributes levelAttributes();
juce::AudioParameterIntAttributes semitoneAttributes();
} // namespace zorvamp
