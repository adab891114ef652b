#pragma once

#include "pitch/PitchDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// What the tuner listens to while it is on: the mean of the input channels, low-passed by a
// fourth-order Butterworth, decimated to about 12 kHz and kept as the newest window in a ring.
// Every hop (20 ms) of new input, once the ring has filled (60 ms), the window is ready for the
// pitch detector, oldest sample first.
class TunerPath
{
public:
    // Sizes and clears everything for the host rate; the next feed starts from an empty ring.
    void prepare (double sampleRate);

    // One span of raw input while the tuner is on. Returns the analysis window (windowLength()
    // samples) when a new analysis is due, else null.
    const float* feed (const juce::AudioBuffer<float>& span, int numIn, int n) noexcept;

    // The tuner was off for a span: the next feed starts over.
    void stop() noexcept { running = false; }

    dunmor::pitch::PitchSearch search() const noexcept { return { analysisRate, shortestLag, longestLag }; }
    float* differenceBuffer() noexcept { return difference.data(); }
    int differenceSize() const noexcept { return static_cast<int> (difference.size()); }

    int decimationFactor() const noexcept { return decimation; }
    double rate() const noexcept { return analysisRate; }
    double cutoff() const noexcept { return cutoffHz; }
    int minimumLag() const noexcept { return shortestLag; }
    int maximumLag() const noexcept { return longestLag; }
    int windowLength() const noexcept { return static_cast<int> (ring.size()); }
    int hopLength() const noexcept { return hop; }

private:
    void restart() noexcept;

    std::vector<float> ring;
    std::vector<float> window;
    std::vector<float> difference;
    int writePosition = 0;
    int shortestLag = 0;
    int longestLag = 0;
    int sinceAnalysis = 0;
    int hop = 0;
    double analysisRate = 48000.0;
    double cutoffHz = 0.0;
    int decimation = 1;
    int decimationPhase = 0;
    int filled = 0;
    bool running = false;
    juce::IIRFilter firstLowPass;
    juce::IIRFilter secondLowPass;
};
