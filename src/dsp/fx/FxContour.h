#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/OnePole.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace grisal::dsp
{
// Ten peaking bands an octave apart with a make-up gain that keeps the perceived level steady,
// then a variable high-pass and low-pass.
class FxContour
{
public:
    static constexpr int numBands = 10;
    static constexpr std::array<double, numBands> kFreqs { 31.25,  62.5,   125.0,  250.0,  500.0,
                                                           1000.0, 2000.0, 4000.0, 8000.0, 16000.0 };

    void prepare (double newSampleRate, int maxBlock);
    void reset() noexcept;

    // Redesigns one band (gain limited to +-12 dB) when it moved by 0.01 dB or more. The make-up
    // gain follows once, when the span plays, however many bands moved.
    void setBandGain (int band, float gainDb) noexcept;
    // The make-up gain from the power response of the active bands, weighed for the cabinet or
    // its absence.
    void updateMakeup() noexcept;
    // The make-up weights differ with and without the cabinet.
    void setCabinet (bool cabinetOn) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    float makeupGain() const noexcept { return makeup; }
    bool bandActive (int band) const noexcept { return active[static_cast<size_t> (band)]; }
    const BiquadCoefficients& bandCoefficients (int band) const noexcept { return bands[static_cast<size_t> (band)].c; }
    bool cabinet() const noexcept { return cabinetOn; }

    // Settings, written by the owner every span.
    bool enabled = false;
    float highPassHz = 20.0f;   // 20..1000
    float lowPassHz = 20000.0f; // 1000..20000

private:
    void clearFilters() noexcept;
    void snapFilterMixes() noexcept;

    double rate = 48000.0;
    // Band-major: bands 0..9 of channel 0, then of channel 1.
    std::array<Biquad, 2 * numBands> bands;
    std::array<float, numBands> gainDb {};
    std::array<bool, numBands> active {};
    float makeup = 1.0f;
    bool makeupPending = false;
    bool cabinetOn = true;

    juce::dsp::StateVariableTPTFilter<float> highPass, lowPass;
    OnePoleSmoother highPassCutoff, lowPassCutoff, highPassMix, lowPassMix, fade;
};
} // namespace grisal::dsp
