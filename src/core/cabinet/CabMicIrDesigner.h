#pragma once

#include "core/cabinet/CabMicResponse.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace zorvamp
{
// Designs the cabinets' impulse responses from the two virtual microphones: a magnitude
// spectrum per microphone from its measured response, type, distance, position, off-axis
// switch and level, then a minimum-phase response of 4096 samples at 48 kHz. Heavy to build
// (it decodes and transforms every measured response once), pure afterwards; never used on
// the audio thread.
class CabMicIrDesigner
{
public:
    static constexpr int fftOrder = 14;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2 + 1;
    static constexpr int irLength = 4096;
    static constexpr double designRate = 48000.0;
    static constexpr int numCabinets = 3;
    static constexpr int numTypes = 6;
    static constexpr int numBands = 240;

    using BandTable = std::array<float, numBands>;
    using Magnitude = std::vector<float>;

    // The data the design starts from; the designer copies what it needs.
    struct Sources
    {
        struct MicIr
        {
            const void* wavData = nullptr;
            int wavSize = 0;
            float levelDb = 0.0f;
        };

        // Cabinet-major: entry 6c + t is cabinet c with microphone type t.
        std::array<MicIr, numCabinets * numTypes> irs {};
        const std::array<BandTable, numCabinets>* correctionDb = nullptr;
        const std::array<float, 52>* responseLevels = nullptr;
        const std::array<BandTable, 50>* responseCurves = nullptr;
        const std::array<float, 7>* distances = nullptr;
        const std::array<BandTable, 7>* distanceCurves = nullptr;
    };

    // From the tables compiled into the module.
    CabMicIrDesigner();
    explicit CabMicIrDesigner (const Sources& sources);

    Magnitude micMagnitude (int cabinet, int mic, const CabMicResponse::Settings& s) const;

    // Writes irLength samples; gain and room are per-bin arrays of numBins or null.
    void minimumPhase (const Magnitude& mag, float* out, const float* gain, const float* room, float roomAmount) const;

    juce::AudioBuffer<float> design (int cabinet, const CabMicResponse::Settings& s, bool stereoOutput,
                                     bool withRoom) const;

    // A band table read at bin k, linearly between its two neighbouring bands.
    float bandValue (const BandTable& table, int bin) const noexcept
    {
        const auto i = static_cast<size_t> (bandIndex[static_cast<size_t> (bin)]);
        return table[i] + bandFraction[static_cast<size_t> (bin)] * (table[i + 1] - table[i]);
    }

    static float roomAmountFor (float distance) noexcept;

private:
    void buildRoomSpectrum();

    juce::dsp::FFT fft { fftOrder };
    std::array<std::array<Magnitude, numTypes>, numCabinets> micMagnitudes;
    std::vector<int> bandIndex;
    std::vector<float> bandFraction;
    std::vector<float> outputWindow;
    std::vector<juce::dsp::Complex<float>> roomSpectrum;

    std::array<float, 52> responseLevels {};
    std::array<BandTable, 2> positionCurves {}; // 0: position above the centre, 1: below
    std::array<BandTable, numTypes> offAxisCurves {};
    std::array<float, 7> distances {};
    std::array<BandTable, 7> distanceCurves {};
};
} // namespace zorvamp
