#pragma once

#include "dsp/common/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <complex>

namespace grisal::dsp
{
// The last two stages of the effects board: the dechugger, a split-band compressor on a low band
// (palm-muted chugs), and the deharsher, which finds narrow resonant peaks in the upper spectrum
// by short-time analysis and cuts each with a dynamic narrow peaking filter. Both publish what
// they do for the post rack panel.
class PostDynamics
{
public:
    static constexpr int numBands = 26;
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int hop = 256;

    // The analysis band centres: 1000 * 2^((i - 1) / 6) Hz, sixth-octave steps from 891 Hz.
    static double bandCentre (int band) noexcept;

    // Publishes the band centres until the first analysis finds peaks.
    PostDynamics() noexcept;

    void prepare (double newSampleRate) noexcept;

    void processLow (juce::AudioBuffer<float>& buffer) noexcept;
    void processSpectrum (juce::AudioBuffer<float>& buffer) noexcept;

    // The dechugger's running state, once it is switched off; its design stays.
    void clearLow() noexcept;
    // As clearLow, and the band filters are designed anew on the next span.
    void resetLow() noexcept;
    void resetSpectrum() noexcept;

    bool lowPathUsed() const noexcept { return lowUsed; }
    bool spectrumUsed() const noexcept { return spectrumInUse; }

    // Settings, written by the owner every span.
    bool dechugActive = false;
    bool deharshActive = false;
    float dechugBandHz = 315.0f;
    float dechugDepthDb = 0.0f; // the dechugger's threshold, -48..0 dB
    float deharshBandHz = 4000.0f;
    float deharshAmount = 0.0f; // 0..1

    // Read by the post rack panel on the message thread; a reader may see bands of two hops.
    std::atomic<float> sampleRateReadout { 48000.0f };
    std::atomic<float> gainReductionReadout { 0.0f }; // dB, >= 0
    std::array<std::atomic<float>, numBands> bandFrequencyReadout {};
    std::array<std::atomic<float>, numBands> bandCutReadout {}; // dB, >= 0

private:
    struct Band
    {
        double centre = 1000.0;
        int lowestBin = 1, highestBin = 1, width = 5;
        float frequency = 1000.0f;
        float smoothedCut = 0.0f;
        float cut = 0.0f;
        std::array<Biquad, 2> filters;
    };

    void analyse (int numChannels) noexcept;
    // The scale that keeps overlapping cuts from summing beyond 12 dB.
    float overlapScale() const noexcept;
    // The power of the channels' sum over the last fftSize samples, into `power`.
    void measurePower (int numChannels) noexcept;

    double rate = 48000.0;

    // Dechugger.
    std::array<Biquad, 2> bandPass;
    float designedBandHz = -1.0f;
    float attack = 0.0f, release = 0.0f;
    float envelope = 0.0f;
    float gainReduction = 0.0f;
    bool lowUsed = false;

    // Deharsher.
    juce::dsp::FFT fft { fftOrder };
    std::array<float, fftSize> window {};
    std::array<std::array<float, fftSize>, 2> rings {};
    int ringWrite = 0;
    int hopCounter = 0;
    std::array<std::complex<float>, fftSize> work {}, spectrum {};
    std::array<float, fftSize / 2 + 1> power {};
    std::array<double, fftSize / 2 + 1> runningPower {};
    std::array<Band, numBands> bands;
    std::array<int, numBands> activeBands {};
    int numActive = 0;
    int highestBinLookedAt = 1;
    float attackPerHop = 0.0f, releasePerHop = 0.0f;
    bool spectrumInUse = false;
};
} // namespace grisal::dsp
