/*
 * Covers its whole area with black at 66 percent opacity, letting clicks through.
 */
#include "widgets/TunerDimmerComponent.h"

TunerDimmerComponent::TunerDimmerComponent()
{
    setName ("Tuner background dimmer");
    setInterceptsMouseClicks (false, false);
}

void TunerDimmerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.66f));
}
