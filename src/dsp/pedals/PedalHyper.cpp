/*
 * Drives a hard clipper sample by sample, with an optional octave path before it and tone filters
 * after it. prepare fixes the filters that depend on the rate alone, setParams derives the rest
 * for the chosen voicing, and processCore picks the path from squareOn. Both voicings share the
 * clipper and the filters behind it, so their memory carries across a switch.
 */
#include "dsp/pedals/PedalHyper.h"

#include <cmath>

namespace grisal::dsp
{
namespace
{
// Below this the octave path is left out altogether.
constexpr float burnFloor = 0.0001f;
} // namespace

void PedalHyper::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 3);
    const double rate = oversampledRate();
    const float pole = dcBlockerPole (rate);
    for (auto& channel : channels)
    {
        channel.octaveBand.c = BiquadCoefficients::bandPass (1700.0, 0.55, rate);
        channel.output.setFrequency (7000.0, rate);
        channel.octaveDc.pole = channel.inputDc.pole = channel.outputDc.pole = pole;
    }
    reset();
}

void PedalHyper::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        for (auto* section : { &channel.octaveBand, &channel.inputShelf, &channel.lowShelf, &channel.highShelf })
            section->reset();
        for (auto* blocker : { &channel.octaveDc, &channel.inputDc, &channel.outputDc })
            blocker->reset();
        channel.clipper.reset();
        channel.output.reset();
    }
}

void PedalHyper::setParams (float fuzz, float tone, float burn, float mix, bool square) noexcept
{
    const float squareValue = square ? 1.0f : 0.0f;
    if (cache.valid && cache.resetCount == resetCount && cache.fuzz == fuzz && cache.tone == tone && cache.burn == burn
        && cache.mix == mix && cache.square == squareValue)
        return;
    cache = { fuzz, tone, burn, mix, squareValue, resetCount, true };
    squareOn = square;

    const double rate = oversampledRate();
    const float f = clampUnit (fuzz);
    const float t = clampUnit (tone);
    burnShare = 0.75f * clampUnit (burn);
    // Both gains are derived whichever voicing plays. At f = 0.5 this one is 396 * 0.218 + 4,
    // about 90, on a range of 4 to 400.
    gainNormal = 396.0f * std::pow (f, 2.2f) + 4.0f;
    gainSquare = 220.0f * std::pow (f, 1.9f) + 8.0f;
    const float v = clampUnit (f / 0.85f);
    // Falls smoothly from 0.16 at no fuzz to 0.01 at f = 0.85 and stays there, because v is capped
    // at 1; f = 0.425 gives 0.085.
    bias = 0.16f - 0.15f * v * v * (3.0f - 2.0f * v);

    const auto input = BiquadCoefficients::lowShelf (280.0, 0.6, square ? 0.0 : -10.0, rate);
    const auto low = BiquadCoefficients::lowShelf (300.0, 0.7, square ? 3.0 - 6.0 * t : 0.0, rate);
    const auto high = BiquadCoefficients::highShelf (1600.0, 0.7, square ? 24.0 * t - 16.0 : 0.0, rate);
    // Outside Square the tone knob sweeps this corner exponentially: about 163 Hz at t = 0, 2366
    // Hz at 0.5 and 34 kHz at 1. In Square the corner is fixed and the two shelves do the tone
    // work.
    outputCutoff = square ? 8500.0f : 2366.0f * std::pow (2.0f, (t - 0.5f) * 7.72f);
    for (auto& channel : channels)
    {
        channel.inputShelf.c = input;
        channel.lowShelf.c = low;
        channel.highShelf.c = high;
        channel.output.setFrequency (outputCutoff, rate);
    }

    mixTarget = clampUnit (mix);
    levelTarget = square ? 0.16484371f : 0.15333712f;
}

float PedalHyper::Channel::octaveUp (float x, float burn) noexcept
{
    // A full-wave rectifier rounded off near zero.
    const float rectified = 2.0f * (std::sqrt (x * x + 0.015f * 0.015f) - 0.015f);
    // The rectified signal is never negative, so its constant part is removed before the band-pass
    // picks out the octave.
    const float octave = octaveBand.process (octaveDc.process (rectified));
    return (1.0f - 0.4f * burn) * x + 1.7f * burn * octave;
}

void PedalHyper::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    // With no burn octaveUp would return x unchanged, so skipping it saves the work without
    // altering the sound.
    const bool withOctave = burnShare > burnFloor;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));
        for (int i = 0; i < numSamples; ++i)
        {
            float x = samples[i];
            float u;
            if (squareOn)
            {
                if (withOctave)
                    x = s.octaveUp (x, burnShare);
                // The bias is added after the gain, so fuzz does not multiply it. It makes the
                // clipping lopsided, and outputDc removes the offset that results.
                u = x * gainSquare + bias;
            }
            else
            {
                x = s.inputDc.process (s.inputShelf.process (x));
                if (withOctave)
                    x = s.octaveUp (x, burnShare);
                u = x * gainNormal;
            }
            const float e = s.highShelf.process (s.lowShelf.process (s.outputDc.process (s.clipper.process (u))));
            samples[i] = s.output.process (e);
        }
    }
}
} // namespace grisal::dsp
