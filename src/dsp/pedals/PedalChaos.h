#pragma once

#include "dsp/common/Biquad.h"
#include "dsp/common/LogCoshClipper.h"
#include "dsp/common/OnePole.h"
#include "dsp/pedals/PedalBase.h"

#include <array>

namespace grisal::dsp
{
// Pedal 4, a high-gain distortion with Low and High controls and two voicings. Normally 1 kHz is
// pushed 6 dB into a biased clipper, a smooth dead zone and a second clipper, voiced by a low
// peak and two upper-mid peaks; Crush pushes 1 kHz 20 dB into two clippers in a row whose output
// envelope pulls the level down (sag), voiced by seven filters. 4x oversampled.
class PedalChaos : public PedalBase
{
public:
    static constexpr int numFilters = 10;

    void prepare (double newSampleRate, int newBlockSize);
    void reset() noexcept override;
    void setParams (float dist, float low, float high, float level, float mix, bool crush) noexcept;

    // What the last setParams derived; filters are numbered 1 to 10 in the order of the circuit's
    // table (7 to 9 play in Crush only).
    float gain() const noexcept { return stageGain; }
    bool crush() const noexcept { return crushOn; }
    const BiquadCoefficients& filter (int number) const noexcept
    {
        return channels[0].filters[static_cast<size_t> (number - 1)].c;
    }

    // The smooth dead zone between the normal voicing's clippers; exactly 0 for 0.
    static float deadZone (float y) noexcept;

protected:
    void processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept override;

private:
    struct Channel
    {
        LogCoshClipper clipper1, clipper2;
        std::array<Biquad, numFilters> filters;
        DcBlocker dc1, dc2;
        float envelope = 0.0f;

        float run (int number, float x) noexcept { return filters[static_cast<size_t> (number - 1)].process (x); }
    };

    struct Cache
    {
        float dist = 0.0f, low = 0.0f, high = 0.0f, level = 0.0f, mix = 0.0f, crush = 0.0f;
        std::int64_t resetCount = 0;
        bool valid = false;
    };

    void setFilter (int number, const BiquadCoefficients& coefficients) noexcept;

    Cache cache;
    bool crushOn = false;
    float stageGain = 20.0f;
    float envelopeAttack = 0.0f;
    float envelopeRelease = 0.0f;
    std::array<Channel, 2> channels;
};
} // namespace grisal::dsp
