#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/HardClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 3, a fuzz: a hard clipper driven very hard, with Burn blending a smooth full-wave
// rectified octave-up in before it and Square switching to a biased clipper with a tilt after
// it. A fixed output trim per voicing instead of a level knob. 8x oversampled.
class PedalHyper : public PedalBase
{
public:
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    void setParams (float fuzz, float tone, float burn, float mix, bool square) noexcept;

    // What the last setParams derived.
    float gain() const noexcept { return squareOn ? gainSquare : gainNormal; }
    float squareBias() const noexcept { return bias; }
    float burnAmount() const noexcept { return burnShare; }
    bool square() const noexcept { return squareOn; }
    float outputLowPassHz() const noexcept { return outputCutoff; }
    const BiquadCoefficients& inputShelf() const noexcept { return channels[0].inputShelf.c; }
    const BiquadCoefficients& lowShelf() const noexcept { return channels[0].lowShelf.c; }
    const BiquadCoefficients& highShelf() const noexcept { return channels[0].highShelf.c; }

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        Biquad octaveBand;
        DcBlocker octaveDc, inputDc, outputDc;
        Biquad inputShelf;
        HardClipper clipper;
        Biquad lowShelf, highShelf;
        OnePoleLowPass output;

        float octaveUp (float x, float burn) noexcept;
    };

    struct Cache
    {
        float fuzz = 0.0f, tone = 0.0f, burn = 0.0f, mix = 0.0f, square = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    Cache cache;
    bool squareOn = false;
    float gainNormal = 4.0f;
    float gainSquare = 8.0f;
    float bias = 0.16f;
    float burnShare = 0.0f;
    float outputCutoff = 7000.0f;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
