#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The parameter kinds of the layout; every parameter carries version hint 1.
namespace kavamp::params
{
inline juce::ParameterID idOf (const juce::String& id)
{
    return { id, 1 };
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch (const juce::String& id, const juce::String& name, bool on);

// A 0..1 continuous knob with the knob text of its ID, where it has one.
std::unique_ptr<juce::AudioParameterFloat> makeKnob (const juce::String& id, const juce::String& name,
                                                     float defaultValue);

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                      juce::NormalisableRange<float> range, float defaultValue,
                                                      const juce::AudioParameterFloatAttributes& attributes = {});

std::unique_ptr<juce::AudioParameterInt> makeInt (const juce::String& id, const juce::String& name, int minimum,
                                                  int maximum, int defaultValue,
                                                  const juce::AudioParameterIntAttributes& attributes = {});
} // namespace kavamp::params
