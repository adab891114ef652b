#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavamp
{
// The plug-in's 143 parameters. The host lists them in this order and every saved project
// refers to their IDs, so order, IDs, ranges and defaults are fixed.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace kavamp
