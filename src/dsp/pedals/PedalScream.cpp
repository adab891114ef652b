/*
 * Works on each channel in three passes over the block: a filter loop with gain writes the driven
 * signal back, the clipper runs on it in place, and a second loop removes DC, blends the tone and
 * applies the output low-pass. setParams turns the knobs into gains and coefficients, the same for
 * both channels, which processCore only reads. prepare sets just the parts that no knob moves, so
 * setParams has to follow it before audio runs. Level and mix are handed on as targets;
 * processCore applies neither.
 */
#include "dsp/pedals/PedalScream.h"

#include <cmath>

namespace grisal::dsp
{
namespace
{
constexpr float clipperBias = 0.03f;
constexpr float clipperAsymmetry = 0.06f;
} // namespace

void PedalScream::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 2);
    const double rate = oversampledRate();
    const float pole = dcBlockerPole (rate);
    for (auto& channel : channels)
    {
        channel.drive.setFrequency (3200.0, rate);
        channel.output.setFrequency (6200.0, rate);
        channel.focusBand.c = BiquadCoefficients::bandPass (1150.0, 1.8, rate);
        channel.focusPeak.c = {};
        channel.clipper.configure (clipperBias, clipperAsymmetry);
        channel.dc.pole = pole;
    }
    reset();
}

void PedalScream::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        for (auto* section : { &channel.input, &channel.drive, &channel.dark, &channel.bright, &channel.output })
            section->reset();
        channel.focusBand.reset();
        channel.focusPeak.reset();
        channel.clipper.reset();
        channel.dc.reset();
    }
}

void PedalScream::setParams (float drive, float tone, float level, float mix, bool focus) noexcept
{
    const float focusValue = focus ? 1.0f : 0.0f;
    // The rate is not compared, so with the knobs at rest only a changed resetCount brings the
    // coefficients to a new rate.
    if (cache.valid && cache.resetCount == resetCount && cache.drive == drive && cache.tone == tone
        && cache.level == level && cache.mix == mix && cache.focus == focusValue)
        return;
    cache = { drive, tone, level, mix, focusValue, resetCount, true };
    focusOn = focus;

    const double rate = oversampledRate();
    const double resistance = 51000.0 + 500000.0 * clampUnit (drive);
    // Drive 0 gives 1 + 51000 / 4700, about 11.9, and full drive 1 + 551000 / 4700, about 118.2.
    stageGain = static_cast<float> (1.0 + resistance / 4700.0);
    driveCutoff = driveLowPassFor (resistance);
    toneBlend = clampUnit (tone);
    focusWeight = focus ? 2.2f : 0.0f;
    const auto peak = BiquadCoefficients::peaking (1150.0, 1.2, focus ? 3.5 : 0.0, rate);
    for (auto& channel : channels)
    {
        channel.input.setFrequency (focus ? 900.0 : 720.0, rate);
        channel.focusPeak.c = peak;
        channel.drive.setFrequency (driveCutoff, rate);
        channel.dark.setFrequency (723.0, rate);
        channel.bright.setFrequency (700.0 + 2500.0 * toneBlend, rate);
    }

    // Level spans -12 to +4 dB, with 0 dB at 0.75. The divisor offsets part of the loudness Drive
    // adds: about 1.07 at the lowest gain, 1.71 at the highest.
    ownLevel = std::pow (10.0f, (16.0f * clampUnit (level) - 12.0f) / 20.0f) / (1.0f + 0.006f * stageGain)
               * (focus ? 0.29188f : 0.31062f);
    levelTarget = ownLevel;
    mixTarget = clampUnit (mix);
}

void PedalScream::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));
        const float offset = s.clipper.restOffset();
        // The clipper runs over the whole block between the filters around it, so that its
        // samples overlap instead of waiting on one another.
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            // Input minus its low-pass is a one-pole high-pass. Only that part gets the stage
            // gain; x joins at unity, so the lows stay but are hardly driven.
            float h = x - s.input.process (x);
            if (focusOn)
                h += focusWeight * s.focusBand.process (x);
            samples[i] = s.drive.process (stageGain * h + x);
        }
        s.clipper.process (samples, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const float d = s.dc.process (samples[i] - offset);
            const float dark = s.dark.process (d);
            const float bright = s.bright.process (d);
            // At blend 0 this is the dark path alone; at 1 it is 0.9 of the highs above the bright
            // corner plus 0.35 of the full signal.
            float e = dark + toneBlend * (0.9f * (d - bright) + 0.35f * d - dark);
            if (focusOn)
                e = s.focusPeak.process (e);
            samples[i] = s.output.process (e);
        }
    }
}
} // namespace grisal::dsp
