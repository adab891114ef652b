#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/HardClipper.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 2, a distortion with two voicings: normally an op-amp gain stage into an asymmetric soft
// clipper with the Scream's two-path tone; with Orange a hard clipper, a fixed mid cut and a tilt
// of two shelves. 8x oversampled.
class PedalSnarl : public PedalBase
{
public:
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    void setParams (float dist, float tone, float level, float mix, bool orange) noexcept;

    // What the last setParams derived.
    float gain() const noexcept { return stageGain; }
    float scaledTone() const noexcept { return toneBlend; }
    float driveLowPassHz() const noexcept { return driveCutoff; }
    bool orange() const noexcept { return orangeOn; }
    const BiquadCoefficients& midCut() const noexcept { return channels[0].midCut.c; }
    const BiquadCoefficients& lowShelf() const noexcept { return channels[0].lowShelf.c; }
    const BiquadCoefficients& highShelf() const noexcept { return channels[0].highShelf.c; }
    const BiquadCoefficients& outputLowPass() const noexcept { return channels[0].output.c; }

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        OnePoleLowPass input, drive, dark, bright;
        LogCoshClipper soft;
        HardClipper hard;
        DcBlocker dc1, dc2;
        Biquad midCut, lowShelf, highShelf, output;
    };

    struct Cache
    {
        float dist = 0.0f, tone = 0.0f, level = 0.0f, mix = 0.0f, orange = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    Cache cache;
    bool orangeOn = false;
    float stageGain = 1.0f;
    float toneBlend = 0.5f;
    float driveCutoff = 20000.0f;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
