#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 6, an overdrive with a wide-range 100 Hz bass control, a treble shelf and a Push switch
// that adds low-mid weight at once and glides a mid bump in. Always fully wet. 4x oversampled.
class PedalOdx : public PedalBase
{
public:
    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    void setParams (float drive, float tone, float level, float bass, bool push) noexcept;

    // What the last setParams derived.
    float gain() const noexcept { return stageGain; }
    float driveLowPassHz() const noexcept { return driveCutoff; }
    const BiquadCoefficients& treble() const noexcept { return channels[0].treble.c; }
    const BiquadCoefficients& bass() const noexcept { return channels[0].bass.c; }
    const BiquadCoefficients& pushShelf() const noexcept { return channels[0].pushShelf.c; }
    const BiquadCoefficients& pushPeak() const noexcept { return channels[0].pushPeak.c; }
    int pushRampLength() const noexcept { return rampLength; }

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    // How much of the mid bump plays, moving linearly when Push is switched.
    struct PushRamp
    {
        float value = 0.0f, target = 0.0f, step = 0.0f;
        int remaining = 0;

        float next() noexcept
        {
            if (remaining >= 1)
                value = --remaining == 0 ? target : value + step;
            return value;
        }
    };

    struct Channel
    {
        OnePoleLowPass input, drive, tone;
        LogCoshClipper clipper;
        DcBlocker dc;
        Biquad bass, treble, pushShelf, pushPeak, output;
        PushRamp push;
    };

    struct Cache
    {
        float drive = 0.0f, tone = 0.0f, level = 0.0f, bass = 0.0f, push = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    Cache cache;
    bool rampsStarted = false;
    int rampLength = 0;
    float stageGain = 1.0f;
    float driveCutoff = 20000.0f;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
