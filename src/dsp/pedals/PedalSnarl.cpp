/*
 * Runs one of two signal paths per channel, picked by orangeOn: the normal path goes block by
 * block through the soft clipper, the Orange path sample by sample through the hard one. Both
 * begin with the input high-pass and share dc1 and the output low-pass, whose coefficients
 * setParams changes with the voicing. prepare leaves the knob-dependent filters unset, so
 * setParams must follow it before audio runs. Level and mix leave setParams as targets and are not
 * applied in processCore.
 */
#include "dsp/pedals/PedalSnarl.h"

#include <cmath>

namespace grisal::dsp
{
void PedalSnarl::prepare (double newSampleRate, int newBlockSize)
{
    // The 3 is an exponent: two to the third gives the 8x rate at which the filters here are
    // designed.
    prepareBase (newSampleRate, newBlockSize, 3);
    const double rate = oversampledRate();
    const float pole = dcBlockerPole (rate);
    for (auto& channel : channels)
    {
        // Only a starting value: either voicing in setParams replaces it, with 6500 or 8000 Hz.
        channel.output.c = BiquadCoefficients::lowPass (12000.0, 0.707, rate);
        channel.soft.configure (0.0f, -0.392f);
        channel.dc1.pole = channel.dc2.pole = pole;
    }
    reset();
}

void PedalSnarl::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        for (auto* section : { &channel.input, &channel.drive, &channel.dark, &channel.bright })
            section->reset();
        channel.soft.reset();
        channel.hard.reset();
        channel.dc1.reset();
        channel.dc2.reset();
        // The biquads need a loop of their own because a braced list deduces a single pointer
        // type.
        for (auto* section : { &channel.midCut, &channel.lowShelf, &channel.highShelf, &channel.output })
            section->reset();
    }
}

void PedalSnarl::setParams (float dist, float tone, float level, float mix, bool orange) noexcept
{
    const float orangeValue = orange ? 1.0f : 0.0f;
    if (cache.valid && cache.resetCount == resetCount && cache.dist == dist && cache.tone == tone
        && cache.level == level && cache.mix == mix && cache.orange == orangeValue)
        return;
    cache = { dist, tone, level, mix, orangeValue, resetCount, true };
    orangeOn = orange;

    const double rate = oversampledRate();
    // Narrows the knob to 0.075..0.925, so neither end reaches a pure dark or bright path.
    toneBlend = 0.5f + 0.85f * (clampUnit (tone) - 0.5f);
    const float d = clampUnit (dist);
    const float levelDb = 16.0f * clampUnit (level) - 14.0f;

    // Only the chosen voicing's filters are designed. Switching changes the cache key, so the
    // other set gets its coefficients before it runs.
    if (orange)
    {
        // Dist 0, 0.5 and 1 give gains of 25, about 91 and 225.
        stageGain = std::pow (d, 1.6f) * 200.0f + 25.0f;
        const auto cut = BiquadCoefficients::peaking (700.0, 0.9, -7.5, rate);
        // The shelves move in opposite directions: as the knob runs from 0 to 1 the lows go from
        // +5.95 to -5.95 dB and the highs from -11.05 to +11.05 dB, both passing 0 dB at the
        // middle.
        const auto low = BiquadCoefficients::lowShelf (1200.0, 0.7, 7.0 - 14.0 * toneBlend, rate);
        const auto high = BiquadCoefficients::highShelf (1200.0, 0.7, 26.0 * toneBlend - 13.0, rate);
        const auto output = BiquadCoefficients::lowPass (6500.0, 0.707, rate);
        for (auto& channel : channels)
        {
            channel.input.setFrequency (110.0, rate);
            channel.midCut.c = cut;
            channel.lowShelf.c = low;
            channel.highShelf.c = high;
            channel.output.c = output;
        }
        levelTarget = std::pow (10.0f, levelDb / 20.0f) * 0.1466f;
    }
    else
    {
        const double resistance = std::pow (static_cast<double> (d), 1.7) * 500000.0 + 10000.0;
        // The power curve keeps most of the gain for the upper half of the knob: Dist 0, 0.5 and 1
        // give about 3.1, 35.9 and 109.5.
        stageGain = static_cast<float> (1.0 + resistance / 4700.0);
        driveCutoff = driveLowPassFor (resistance);
        const auto output = BiquadCoefficients::lowPass (8000.0, 0.707, rate);
        for (auto& channel : channels)
        {
            channel.input.setFrequency (720.0, rate);
            channel.drive.setFrequency (driveCutoff, rate);
            channel.dark.setFrequency (723.0, rate);
            channel.bright.setFrequency (700.0 + 2700.0 * toneBlend, rate);
            channel.output.c = output;
        }
        // The Orange trim is fixed, but this one falls as the gain rises: the divisor goes from
        // about 1.06 to 3.05.
        levelTarget = std::pow (10.0f, levelDb / 20.0f) / (1.0f + 0.0187f * stageGain) * 0.37767f;
    }
    mixTarget = clampUnit (mix);
}

void PedalSnarl::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    // The filters run on local copies, which stores to the block cannot be taken to change.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));
        auto input = s.input;
        auto dc1 = s.dc1;
        auto output = s.output;
        if (orangeOn)
        {
            auto hard = s.hard;
            auto midCut = s.midCut, lowShelf = s.lowShelf, highShelf = s.highShelf;
            auto dc2 = s.dc2;
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                const float u = (x - input.process (x)) * stageGain * 0.3f;
                float e = dc1.process (hard.process (u));
                e = highShelf.process (lowShelf.process (midCut.process (e)));
                samples[i] = output.process (dc2.process (e));
            }
            // The state must go back to the channel, or the next block would start from old
            // memories and break the waveform at the join.
            s.hard = hard;
            s.midCut = midCut;
            s.lowShelf = lowShelf;
            s.highShelf = highShelf;
            s.dc2 = dc2;
        }
        else
        {
            // The clipper runs over the whole block between the filters around it, so that its
            // samples overlap instead of waiting on one another.
            auto drive = s.drive;
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                // The input is added at unity, so lows that the high-pass removes still reach the
                // clipper.
                samples[i] = drive.process ((x - input.process (x)) * stageGain + x);
            }
            s.drive = drive;
            s.soft.process (samples, numSamples);
            auto dark = s.dark, bright = s.bright;
            for (int i = 0; i < numSamples; ++i)
            {
                const float e = dc1.process (samples[i]);
                const float d = dark.process (e);
                const float b = bright.process (e);
                samples[i] = output.process (d + toneBlend * (0.9f * (e - b) + 0.35f * e - d));
            }
            s.dark = dark;
            s.bright = bright;
        }
        // These three serve both voicings, so their memory carries over when Orange is switched.
        s.input = input;
        s.dc1 = dc1;
        s.output = output;
    }
}
} // namespace grisal::dsp
