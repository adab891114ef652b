#pragma once

#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 7, a two-stage fuzz into a passive tone stack modelled from its component values. Crunch
// adds a pre-clipper and more gain, Scoop removes the stack's mid branch; the trim table keeps
// the four switch combinations at about the same loudness. 8x oversampled.
class PedalSwole : public PedalBase
{
public:
    // By crunch x 2 + scoop.
    static constexpr std::array<float, 4> kUnityTrim { 0.13735f, 0.31953f, 0.11224f, 0.2278f };

    // Tone-stack transfer function b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2.
    struct ToneStack
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    void setParams (float loudness, float filter, float sustain, float mix, bool crunch, bool scoop) noexcept;

    // The stack for a filter position 0..1, discretised at the pedal's oversampled rate.
    void designToneStack (float filter, bool scoop) noexcept;

    // What the last setParams derived.
    float sustainGain() const noexcept { return sustain; }
    bool crunch() const noexcept { return crunchOn; }
    const ToneStack& toneStack() const noexcept { return stack; }

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        OnePoleLowPass input, stage1In, stage2In, stage1Out, stage2Out, output;
        LogCoshClipper preClipper, clipper1, clipper2;
        DcBlocker dc1, dc2, dc3;
        double s1 = 0.0, s2 = 0.0;
    };

    struct Cache
    {
        float loudness = 0.0f, filter = 0.0f, sustain = 0.0f, mix = 0.0f, crunch = 0.0f, scoop = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    struct StackCache
    {
        float filter = 0.0f, scoop = 0.0f;
        bool valid = false;
    };

    Cache cache;
    StackCache stackCache;
    bool crunchOn = false;
    float sustain = 1.0f;
    ToneStack stack;
    double stackRate = 384000.0;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
