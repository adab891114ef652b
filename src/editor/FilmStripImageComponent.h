#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture strip of `frameCount` rows showing one row, optionally blended toward the next.
class FilmStripImageComponent : public juce::Component
{
public:
    ~FilmStripImageComponent() override = default;

    void paint (juce::Graphics& g) override;

    struct Position
    {
        int frame = 0;
        float blend = 0.0f;
    };
    // Where the gain position `v` (1..9) stands on a strip of `frames` rows (more than one).
    static Position positionFor (float v, int frames) noexcept;

    juce::Image image;
    int frameCount = 9;
    int frameIndex = 0;
    float blend = 0.0f; // toward the next row
};
