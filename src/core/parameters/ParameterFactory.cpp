/*
 * Builds the parameter kinds used by the layout code, wrapping each ID with idOf so that none is
 * created without its version hint. Ownership passes to the caller through the returned pointer,
 * normally straight into a layout.
 */
#include "core/parameters/ParameterFactory.h"

#include "core/parameters/ParameterText.h"

namespace kavamp::params
{
std::unique_ptr<juce::AudioParameterBool> makeSwitch (const juce::String& id, const juce::String& name, bool on)
{
    return std::make_unique<juce::AudioParameterBool> (idOf (id), name, on);
}

std::unique_ptr<juce::AudioParameterFloat> makeKnob (const juce::String& id, const juce::String& name,
                                                     float defaultValue)
{
    // An interval of 0 means no snapping and a skew of 1 keeps the travel linear. The ID alone
    // decides the text: p1Drive shows 0.5 as "5", fx1Tone shows it as "5.0", and an ID in neither
    // set gets the default attributes.
    return makeFloat (id, name, { 0.0f, 1.0f, 0.0f, 1.0f }, defaultValue, zorvamp::normalizedKnobAttributes (id));
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                      juce::NormalisableRange<float> range, float defaultValue,
                                                      const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterFloat> (idOf (id), name, range, defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterInt> makeInt (const juce::String& id, const juce::String& name, int minimum,
                                                  int maximum, int defaultValue,
                                                  const juce::AudioParameterIntAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterInt> (idOf (id), name, minimum, maximum, defaultValue, attributes);
}
} // namespace kavamp::params
