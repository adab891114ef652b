#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavamp::state
{
// Gives the parameters a preset's state under the name: a preset without the boost switches it
// off, older presets are repaired as restored states are, unusable values fall back to their
// defaults and numbers to their ranges, and parameters the preset does not name keep their
// values. A tree that is not a parameter state is refused (false) and nothing changes.
// Message thread.
bool applyPresetState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset,
                       const juce::String& name);

// The preset's entries as a load gives them to the parameters (boost added, older presets
// repaired, values made usable); parameters it does not name are not in it. Invalid when the
// tree is not a parameter state.
juce::ValueTree presetAsLoaded (const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset);
} // namespace kavamp::state
