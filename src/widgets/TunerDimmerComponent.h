#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The translucent black layer laid over the page behind the tuner panel; it takes no clicks.
class TunerDimmerComponent : public juce::Component
{
public:
    TunerDimmerComponent();
    ~TunerDimmerComponent() override = default;

    void paint (juce::Graphics& g) override;
};
