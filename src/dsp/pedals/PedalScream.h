#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 1, an op-amp overdrive: a high-passed gain stage whose gain follows Drive, a biased
// asymmetric soft clipper, a two-path tone control and a Focus switch that pushes the mids.
// 4x oversampled.
class PedalScream : public PedalBase
{
public:
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;

    // Recomputes only when a value or the reset count changed since the last call.
    void setParams (float drive, float tone, float level, float mix, bool focus) noexcept;

    // What the last setParams derived. levelGain is the level target this pedal sets itself;
    // the board trims the Merciless from it.
    float gain() const noexcept { return stageGain; }
    float driveLowPassHz() const noexcept { return driveCutoff; }
    float levelGain() const noexcept { return ownLevel; }
    bool focus() const noexcept { return focusOn; }
    const BiquadCoefficients& focusPeak() const noexcept { return channels[0].focusPeak.c; }

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        OnePoleLowPass input, drive, dark, bright, output;
        Biquad focusBand, focusPeak;
        LogCoshClipper clipper;
        DcBlocker dc;
    };

    struct Cache
    {
        float drive = 0.0f, tone = 0.0f, level = 0.0f, mix = 0.0f, focus = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    Cache cache;
    bool focusOn = false;
    float stageGain = 1.0f;
    float toneBlend = 0.0f;
    float focusWeight = 0.0f;
    float driveCutoff = 3200.0f;
    float ownLevel = 1.0f;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
