#pragma once

#include "widgets/TunerDisplaySmoother.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The chromatic tuner panel: a frosted strip over the page with the nearest note, its octave,
// the cents and a scale of 101 ticks. While visible it polls the processor's tuner flag and
// detected frequency 60 times a second and repaints only when what it shows changes; its glass
// is a blurred picture of what lies behind it, taken once it has come to rest.
class RackTunerComponent : public juce::Component, public juce::Timer
{
public:
    RackTunerComponent (const std::atomic<bool>& tunerActive, const std::atomic<float>& detectedFrequency);
    ~RackTunerComponent() override = default;

    void visibilityChanged() override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    const TunerDisplaySmoother& display() const noexcept { return smoother; }
    bool hasGlass() const noexcept { return glass.isValid(); }

    // The cents the panel prints and highlights: the shown cents to the nearest whole, ties to
    // even, within -50..50.
    static int shownCents (float cents) noexcept;

private:
    void captureBackground (juce::Rectangle<int> bounds, double now);

    const std::atomic<bool>& active;
    const std::atomic<float>& frequency;

    juce::Image glass;
    juce::Rectangle<int> lastBounds, snapshotBounds;
    double snapshotTime = 0.0;
    bool capturing = false;
    TunerDisplaySmoother smoother;
    double lastTick = 0.0;
};
