#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace CleanTopUI
{
// A vertical level bar with a peak marker. The editor's timer writes level, peak and hold time
// and repaints it; the meter only draws what it holds.
class LevelMeter : public juce::Component
{
public:
    ~LevelMeter() override = default;

    void paint (juce::Graphics& g) override;

    // What lies under the meter, exactly its size: with it the meter paints its whole area
    // itself, so a changing reading repaints the meter alone and never the window behind it.
    void setBackdrop (juce::Image picture);

    float clipThreshold = 0.973f; // a peak at or above it draws red
    float level = 0.0f;           // bar height, 0..1 of the meter
    float peak = 0.0f;            // marker position, 0..1
    double peakHoldUntil = 0.0;   // high-resolution milliseconds

private:
    juce::Image backdrop;
};
} // namespace CleanTopUI
