#pragma once

#include "dsp/fx/PostDynamics.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ZorvRevision
{
// The analyser screen of one post-dynamics stage: its band on a logarithmic frequency axis, the
// reduction the stage applies right now (from the processor's readouts) and a handle on the band
// frequency that a sideways drag moves.
class PostRackPanel : public juce::Component
{
public:
    static constexpr int numBands = grisal::dsp::PostDynamics::numBands;

    PostRackPanel (juce::AudioProcessorValueTreeState& tree, const grisal::dsp::PostDynamics& readouts, bool deharsher);
    ~PostRackPanel() override;

    // Follows the readouts and the parameters; repaints only on a visible change.
    void refresh();

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    // Geometry, in the panel's pixels.
    float unit() const noexcept { return (float) getHeight() / 62.0f; }
    float plotLeft() const noexcept { return 2.0f * unit(); }
    float plotWidth() const noexcept { return juce::jmax ((float) getWidth() - 4.0f * unit(), 0.0f); }
    float xForFrequency (double hz) const noexcept;
    juce::Point<float> handleCentre() const noexcept;
    float handleRadius() const noexcept { return juce::jmax (7.0f * unit(), 8.0f); }

    // The reduction drawn at `hz`, in dB (0..12), from what the panel last showed.
    float depthAt (double hz) const noexcept;

    bool isDeharsher() const noexcept { return deharsh; }
    bool isActive() const noexcept { return active; }
    bool isDragging() const noexcept { return dragging; }
    float shownGainReduction() const noexcept { return shownReduction; }
    float shownCut (int band) const noexcept { return cuts[(size_t) band]; }
    double axisLow() const noexcept { return low; }
    double axisHigh() const noexcept { return high; }

private:
    void endDrag();
    double bandValue() const noexcept;
    double sampleRate() const noexcept;

    const bool deharsh;
    const double low, high, span;
    const grisal::dsp::PostDynamics& readouts;
    const std::atomic<float>* postBypass = nullptr;
    const std::atomic<float>* stageOn = nullptr;
    const std::atomic<float>* band = nullptr;
    const std::atomic<float>* amount = nullptr;
    juce::RangedAudioParameter* bandParam = nullptr;

    bool active = false, dragging = false;
    float grabOffset = 0.0f;
    float shownReduction = 0.0f;
    double shownBand = -1.0;
    std::array<float, numBands> cuts {}, frequencies {};
};
} // namespace ZorvRevision
