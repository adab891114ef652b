#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The page change: a picture of the new page slides over a picture of the old one in 300 ms,
// easing out. It covers the editor and takes its clicks while it runs.
class PageSlideComponent : public juce::Component
{
public:
    PageSlideComponent();
    ~PageSlideComponent() override = default;

    // Starts a slide from (dx, dy) (each -1, 0 or 1) and shows it.
    void begin (juce::Image oldPage, juce::Image newPage, int dx, int dy);
    // Hides the slide and drops both pictures.
    void stop();
    // One timer tick: the progress from the clock; the end hides the slide.
    void advance();
    void paint (juce::Graphics& g) override;
    void paintPages (juce::Graphics& g);

    // Offset of the new page at progress t for a component of the given size.
    static juce::Point<int> offsetAt (float t, int width, int height, int dx, int dy) noexcept;

    juce::Image oldImage, newImage;
    int dx = 0, dy = 0;
    float progress = 0.0f;
    double startTime = 0.0;
    std::function<void (juce::Graphics&)> paintOver; // what stays still above the slide

    static constexpr double durationMs = 300.0;
};
