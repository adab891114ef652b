/*
 * Drives each channel through an input high-pass, an optional pre-clipper and two clipping stages
 * of equal gain, then through a second-order tone-stack filter and a last low-pass. setParams
 * derives sustain, level and mix, and calls designToneStack only when the filter position or Scoop
 * has moved. The stack's coefficients are shared by both channels, while its two state values
 * belong to each channel. prepare fixes stackRate and the filter corners but designs no stack, so
 * setParams must come between it and the first audio.
 */
#include "dsp/pedals/PedalSwole.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
namespace
{
double flushTinyState (double value) noexcept
{
    // A recursive state that decays in silence would shrink into subnormal numbers, which many
    // processors handle slowly. Cutting it to zero at 1e-20, far below audibility, ends the decay
    // early.
    return std::abs (value) < 1e-20 ? 0.0 : value;
}
} // namespace

void PedalSwole::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 3);
    stackRate = oversampledRate();
    const float pole = dcBlockerPole (stackRate);
    for (auto& channel : channels)
    {
        channel.input.setFrequency (30.0, stackRate);
        channel.stage1In.setFrequency (35.0, stackRate);
        channel.stage2In.setFrequency (35.0, stackRate);
        channel.stage1Out.setFrequency (5200.0, stackRate);
        channel.stage2Out.setFrequency (5200.0, stackRate);
        channel.output.setFrequency (9000.0, stackRate);
        // The pre-clipper is left symmetric; the two main clippers get a slight asymmetry, which
        // is why DC blockers follow them.
        channel.preClipper.configure (0.0f, 0.0f);
        channel.clipper1.configure (0.0f, 0.04f);
        channel.clipper2.configure (0.0f, 0.04f);
        channel.dc1.pole = channel.dc2.pole = channel.dc3.pole = pole;
    }
    // The stack coefficients depend on the rate, which the stack cache does not hold. Without
    // this, an unchanged filter position would keep coefficients made for the old rate.
    stackCache.valid = false;
    reset();
}

void PedalSwole::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        for (auto* section : { &channel.input, &channel.stage1In, &channel.stage2In, &channel.stage1Out,
                               &channel.stage2Out, &channel.output })
            section->reset();
        for (auto* clipper : { &channel.preClipper, &channel.clipper1, &channel.clipper2 })
            clipper->reset();
        for (auto* blocker : { &channel.dc1, &channel.dc2, &channel.dc3 })
            blocker->reset();
        channel.s1 = channel.s2 = 0.0;
    }
}

void PedalSwole::setParams (float loudness, float filter, float sustainKnob, float mix, bool crunch,
                            bool scoop) noexcept
{
    const float crunchValue = crunch ? 1.0f : 0.0f;
    const float scoopValue = scoop ? 1.0f : 0.0f;
    if (cache.valid && cache.resetCount == resetCount && cache.loudness == loudness && cache.filter == filter
        && cache.sustain == sustainKnob && cache.mix == mix && cache.crunch == crunchValue && cache.scoop == scoopValue)
        return;
    cache = { loudness, filter, sustainKnob, mix, crunchValue, scoopValue, resetCount, true };
    crunchOn = crunch;

    // Sustain spans 44 dB below unity: knob 0 gives about 0.0063, 0.5 about 0.079 and 1 exactly 1.
    sustain = std::pow (10.0f, (44.0f * clampUnit (sustainKnob) - 44.0f) / 20.0f);
    const float f = clampUnit (filter);
    // This second cache spares the long stack calculation when only loudness, sustain, mix or
    // Crunch has moved. It compares the clamped position, so values beyond an end count as that
    // end.
    if (! stackCache.valid || stackCache.filter != f || stackCache.scoop != scoopValue)
    {
        stackCache = { f, scoopValue, true };
        designToneStack (f, scoop);
    }

    // Loudness runs from -12 to +4 dB, with 0 dB at 0.75. Crunch without Scoop picks trim 2, and
    // both together pick trim 3.
    levelTarget = std::pow (10.0f, (16.0f * clampUnit (loudness) - 12.0f) / 20.0f)
                  * kUnityTrim[static_cast<size_t> ((crunch ? 2 : 0) + (scoop ? 1 : 0))];
    mixTarget = clampUnit (mix);
}

void PedalSwole::designToneStack (float filter, bool scoop) noexcept
{
    // A 100 k pot (its halves Ra and Rb, never below 100 ohms), 22 k and 39 k resistors, 3.3 nF and
    // 47 nF capacitors, and the 56 k branch that Scoop removes (conductance G).
    const double x = clampUnit (filter);
    // At position 0.5 both halves are 50 k; at 0, ra is the full 100 k and rb stops at 100 ohms.
    const double ra = std::max (100000.0 * (1.0 - x), 100.0);
    const double rb = std::max (100000.0 * x, 100.0);
    const double g = scoop ? 0.0 : 1.0 / 56000.0;
    const double k = 2.0 * stackRate;
    // With Scoop g is 0, so this product and the other terms holding g vanish.
    const double h1 = g * 100000.0 * rb * ra;

    const double d2 = 1.330758e-7 * (100000.0 * rb + h1 + 100000.0 * ra + rb * ra);
    const double d1 = 7.26e-5 * rb * ra + 7.26 * ra + 7.26 * rb + 2.8314 * ra
                      + 3.3e-9 * g * 22000.0 * 100000.0 * rb * ra + 3.3e-9 * g * 39000.0 * 22000.0 * 100000.0 * ra
                      + 0.001833 * rb * ra + 183.3 * ra + 183.3 * rb + 40.326 * rb
                      + 4.7e-8 * g * 39000.0 * 22000.0 * 100000.0 * rb + 4.7e-8 * g * 39000.0 * 100000.0 * rb * ra
                      + 4032600.0 + 283140.0;
    const double d0 = 22000.0 * rb + 39000.0 * ra + 22000.0 * g * 100000.0 * rb + 39000.0 * g * 22000.0 * 100000.0
                      + 39000.0 * g * 100000.0 * ra + h1 + 8.58e8 + 3.9e9 + 2.2e9 + 100000.0 * rb + 100000.0 * ra
                      + rb * ra;

    const double n2 = (g * ra + 1.0) * 0.01330758 * rb;
    const double n1 =
        100000.0
        * (7.26e-5 * ra + 3.3e-9 * g * 22000.0 * rb * ra + 3.3e-9 * g * 39000.0 * 22000.0 * ra
           + 4.7e-8 * g * 39000.0 * 22000.0 * rb + 4.7e-8 * g * 39000.0 * rb * ra + 2.8314 + 7.26e-5 * rb);
    const double n0 =
        100000.0 * (g * rb * ra + 22000.0 * g * rb + 39000.0 * g * ra + 39000.0 * g * 22000.0 + 22000.0 + ra);

    // Bilinear transform without prewarping.
    const double a0 = d2 * k * k + d1 * k + d0;
    // The analogue response (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0) is sampled by putting k (1
    // - z^-1) / (1 + z^-1) for s. Dividing by a0 makes the leading denominator term 1; a0 cannot
    // be zero, as the d terms are sums of non-negative parts with fixed positive ones among them.
    // The gain at DC stays n0 / d0: with Scoop at position 0.5 that is 7.2e9 / 2.25e10, about
    // 0.32.
    stack.b0 = (n2 * k * k + n1 * k + n0) / a0;
    stack.b1 = 2.0 * (n0 - n2 * k * k) / a0;
    stack.b2 = (n2 * k * k - n1 * k + n0) / a0;
    stack.a1 = 2.0 * (d0 - d2 * k * k) / a0;
    stack.a2 = (d2 * k * k - d1 * k + d0) / a0;
}

void PedalSwole::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    // Stage by stage over the block: each clipper runs over the whole block between the filters
    // around it, so that its samples overlap instead of waiting on one another. The filters run
    // on local copies, which stores to the block cannot be taken to change.
    const float stageGain = crunchOn ? 25.0f : 8.0f;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));

        auto input = s.input;
        auto stage1In = s.stage1In;
        if (crunchOn)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                // The high-passed input meets the pre-clipper with a gain of 18. Sustain is
                // applied after it, so the knob sets how hard the next clipper is driven, not this
                // one.
                samples[i] = 3.0f * (6.0f * (x - input.process (x)));
            }
            s.preClipper.process (samples, numSamples);
            for (int i = 0; i < numSamples; ++i)
            {
                const float b = samples[i] * sustain;
                samples[i] = stageGain * (b - stage1In.process (b));
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                // At full sustain the signal reaches the first clipper with a gain of 6 * 8 = 48.
                const float b = 6.0f * (x - input.process (x)) * sustain;
                samples[i] = stageGain * (b - stage1In.process (b));
            }
        }
        s.input = input;
        s.stage1In = stage1In;

        s.clipper1.process (samples, numSamples);
        auto stage1Out = s.stage1Out;
        auto dc1 = s.dc1;
        auto stage2In = s.stage2In;
        for (int i = 0; i < numSamples; ++i)
        {
            // The offset left by the uneven clipping is removed here, before the next gain could
            // multiply it.
            const float k = dc1.process (stage1Out.process (samples[i]));
            samples[i] = stageGain * (k - stage2In.process (k));
        }
        s.stage1Out = stage1Out;
        s.dc1 = dc1;
        s.stage2In = stage2In;

        s.clipper2.process (samples, numSamples);
        auto stage2Out = s.stage2Out;
        auto dc2 = s.dc2;
        auto dc3 = s.dc3;
        auto output = s.output;
        const auto c = stack;
        // The stack runs in double because at this high rate its poles lie close to 1, where float
        // rounding would shift the low end.
        double s1 = s.s1, s2 = s.s2;
        for (int i = 0; i < numSamples; ++i)
        {
            const double w = dc2.process (stage2Out.process (samples[i]));
            const double t = c.b0 * w + s1;
            // Order matters: t needs the old s1, and s1 needs the old s2, so s2 is written last.
            s1 = flushTinyState (s2 + c.b1 * w - c.a1 * t);
            s2 = flushTinyState (c.b2 * w - c.a2 * t);
            samples[i] = output.process (dc3.process (static_cast<float> (3.0 * t)));
        }
        // Each copy changed in this loop is stored again, so that the next block carries on from
        // its last sample.
        s.stage2Out = stage2Out;
        s.dc2 = dc2;
        s.dc3 = dc3;
        s.output = output;
        s.s1 = s1;
        s.s2 = s2;
    }
}
} // namespace grisal::dsp
