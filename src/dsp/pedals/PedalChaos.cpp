/*
 * Turns the knobs into a stage gain, filter settings and an output level, then runs the up-sampled
 * block through two clippers with filters around them. prepare comes first, because the filters
 * and time constants depend on its rate; setParams then fills the filters of one voicing for
 * processCore. Both channels share the same coefficients, while filter memory, clippers and
 * envelope are kept per channel and carry over between blocks.
 */
#include "dsp/pedals/PedalChaos.h"

#include <cmath>

namespace grisal::dsp
{
namespace
{
// Peaking sections are given by the divisor d of alpha = sin w / d, a Q of d / 2.
BiquadCoefficients peak (double frequency, double divisor, double gainDb, double rate) noexcept
{
    return BiquadCoefficients::peaking (frequency, divisor / 2.0, gainDb, rate);
}

// Alpha sin w / 1.414.
constexpr double butterworthQ = 0.707;
} // namespace

// Rounds the corner of max(|y| - 0.055, 0) with a square root, restores the sign and adds some
// straight signal so that quiet input still passes. The slope is about 0.37 near 0 and approaches
// (1.18 + 0.12) * 1.9 = 2.47 for loud input. At y = 0, s is (0.06277 - 0.055) / 2 - 0.00388, which
// is 0.
float PedalChaos::deadZone (float y) noexcept
{
    // The constant cancels the rounded-off corner at 0 exactly in float arithmetic.
    const float k = std::abs (y) - 0.055f;
    const float s = (std::sqrt (k * k + 0.0009150625f) + k) / 2.0f - 0.00388496f;
    return (1.18f * (y > 0.0f ? s : -s) + 0.12f * y) * 1.9f;
}

// Writes coefficients only, so the filter memory survives a knob change. Numbers start at 1; 0
// would index outside the array.
void PedalChaos::setFilter (int number, const BiquadCoefficients& coefficients) noexcept
{
    for (auto& channel : channels)
        channel.filters[static_cast<size_t> (number - 1)].c = coefficients;
}

void PedalChaos::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 2);
    const double rate = oversampledRate();
    setFilter (10, BiquadCoefficients::lowPass (11000.0, butterworthQ, rate));
    const float pole = dcBlockerPole (rate);
    for (auto& channel : channels)
        channel.dc1.pole = channel.dc2.pole = pole;
    envelopeAttack = OnePoleSmoother::coefficientFor (0.002, rate);
    envelopeRelease = OnePoleSmoother::coefficientFor (0.045, rate);
    reset();
}

void PedalChaos::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        channel.clipper1.reset();
        channel.clipper2.reset();
        for (auto& section : channel.filters)
            section.reset();
        channel.dc1.reset();
        channel.dc2.reset();
        channel.envelope = 0.0f;
    }
}

void PedalChaos::setParams (float dist, float low, float high, float level, float mix, bool crush) noexcept
{
    const float crushValue = crush ? 1.0f : 0.0f;
    // Raw knob values are compared, so a NaN never matches and recomputes on each call. The reset
    // count takes part so that, after prepare, unchanged knobs still give filters for the new
    // rate.
    if (cache.valid && cache.resetCount == resetCount && cache.dist == dist && cache.low == low && cache.high == high
        && cache.level == level && cache.mix == mix && cache.crush == crushValue)
        return;
    cache = { dist, low, high, level, mix, crushValue, resetCount, true };
    crushOn = crush;

    const double rate = oversampledRate();
    const double d = clampUnit (dist);
    const double lo = clampUnit (low);
    const double hi = clampUnit (high);

    if (crush)
    {
        stageGain = static_cast<float> (std::pow (d, 1.7) * 240.0 + 10.0);
        const double gainLow = 32.0 * lo - 16.0;
        const double gainHigh = 24.0 * hi - 12.0;
        // Stays 0 up to hi = 0.45 and reaches 1 at hi = 1. Filter 8 smooths it into a fall from
        // 4.5 to 1.5 dB, passing 3 dB at hi = 0.725.
        const double p = juce::jlimit (0.0, 1.0, (hi - 0.45) / 0.55);
        setFilter (1, BiquadCoefficients::highPass (106.0, butterworthQ, rate));
        setFilter (2, peak (1000.0, 2.2, 20.0, rate));
        setFilter (3, BiquadCoefficients::lowPass (8500.0, butterworthQ, rate));
        setFilter (4, peak (105.0, 6.2, gainLow, rate));
        setFilter (5, peak (300.0, 1.4, gainLow / 2.0 + 3.0, rate));
        setFilter (6, peak (1600.0, 1.4, gainHigh / 2.0 + 3.0, rate));
        setFilter (7, peak (105.0, 3.6, 6.5, rate));
        setFilter (8, peak (4898.0, 2.2, 4.5 - 3.0 * p * p * (3.0 - 2.0 * p), rate));
        setFilter (9, BiquadCoefficients::highShelf (5200.0, 0.55, 0.55 * gainHigh, rate));
        setFilter (10, BiquadCoefficients::lowPass (juce::jmax (10.0, 7500.0 + 3000.0 * hi), butterworthQ, rate));
    }
    else
    {
        stageGain = static_cast<float> (std::pow (d, 2.1) * 180.0 + 6.0);
        const double gainLow = 30.0 * lo - 15.0;
        const double gainHigh = 30.0 * hi - 15.0;
        // Filters 7 to 9 keep their last settings, since the normal path does not run them.
        setFilter (1, BiquadCoefficients::highPass (40.0, butterworthQ, rate));
        setFilter (2, peak (1000.0, 1.6, 6.0, rate));
        setFilter (3, BiquadCoefficients::lowPass (9000.0, butterworthQ, rate));
        setFilter (4, peak (86.8, 2.2, gainLow, rate));
        setFilter (5, peak (958.5, 4.4, gainHigh, rate));
        setFilter (6, peak (1278.6, 4.4, gainHigh, rate));
        setFilter (10, BiquadCoefficients::lowPass (11000.0, butterworthQ, rate));
    }

    // The knob spans -13.7 to +2.3 dB before the voicing's trim. Half way without Crush is -5.7
    // dB, or 0.519 * 0.13572 = 0.0704.
    levelTarget = std::pow (10.0f, (16.0f * clampUnit (level) - 12.0f - 1.7f) / 20.0f) * (crush ? 0.33648f : 0.13572f);
    mixTarget = clampUnit (mix);
}

void PedalChaos::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    // Stage by stage over the block, each clipper over the whole of it, so that its samples
    // overlap instead of waiting on one another. The filters run on local copies, which stores
    // to the block cannot be taken to change.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));
        // Each clipper takes the configuration of the voicing it plays in and keeps its memory.
        s.clipper1.configure (crushOn ? 0.045f : 0.015f, crushOn ? 0.06f : 0.08f);
        s.clipper2.configure (0.0f, crushOn ? 0.12f : 0.04f);
        auto f = s.filters;
        const auto run = [&f] (int number, float x) { return f[static_cast<size_t> (number - 1)].process (x); };
        auto dc1 = s.dc1;
        auto dc2 = s.dc2;

        const float drive = crushOn ? 0.45f : 0.5f;
        for (int i = 0; i < numSamples; ++i)
            samples[i] = drive * (run (3, run (2, run (1, samples[i]))) * stageGain);
        s.clipper1.process (samples, numSamples);
        // Taken off ahead of dc1, whose 5 Hz corner would need tens of milliseconds to settle a
        // constant offset away.
        const float rest = s.clipper1.restOffset();
        if (! crushOn)
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = deadZone (dc1.process (samples[i] - rest));
            s.clipper2.process (samples, numSamples);
            for (int i = 0; i < numSamples; ++i)
                samples[i] = run (10, run (6, run (5, run (4, dc2.process (samples[i])))));
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = 2.4f * dc1.process (samples[i] - rest);
            s.clipper2.process (samples, numSamples);
            float envelope = s.envelope;
            for (int i = 0; i < numSamples; ++i)
            {
                const float c2 = samples[i];
                // Sag: the level sinks with the envelope of the second clipper's output.
                const float e = std::abs (c2);
                // The coefficient is the share of the old distance that remains: going from 0.2
                // towards e = 1 with 0.9 gives -0.8 * 0.9 + 1 = 0.28.
                envelope = flushTiny ((envelope - e) * (envelope < e ? envelopeAttack : envelopeRelease) + e);
                // The envelope is measured before this division, so the sag does not feed back on
                // itself. An envelope of 1 divides by 1.55, about 3.8 dB down.
                const float y = dc2.process (c2 / (1.0f + 0.55f * envelope));
                samples[i] = run (10, run (9, run (6, run (5, run (4, run (8, run (7, y)))))));
            }
            s.envelope = envelope;
        }
        // Hands the memory on to the next block. The copies hold coefficients too, so setParams
        // has to run between blocks, or its new filters would be overwritten here.
        s.filters = f;
        s.dc1 = dc1;
        s.dc2 = dc2;
    }
}
} // namespace grisal::dsp
