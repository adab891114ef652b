/*
 * Amplifies mainly the content above 720 Hz, clips it together with the clean signal, then shapes
 * bass, treble and the Push voicing. setParams derives the gain, filters and level from the knobs
 * and starts the Push glide; processCore advances that glide once per sample in each channel it
 * runs. prepare must come first, since the filters and the glide length depend on the rate.
 */
#include "dsp/pedals/PedalOdx.h"

#include <cmath>

namespace grisal::dsp
{
void PedalOdx::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 2);
    const double rate = oversampledRate();
    const auto peak = BiquadCoefficients::peaking (850.0, 0.7, 3.0, rate);
    const auto output = BiquadCoefficients::lowPass (9000.0, 0.707, rate);
    const float pole = dcBlockerPole (rate);
    rampLength = static_cast<int> (std::floor (rate * 0.005));
    for (auto& channel : channels)
    {
        channel.input.setFrequency (720.0, rate);
        channel.tone.setFrequency (5500.0, rate);
        channel.pushPeak.c = peak;
        channel.output.c = output;
        channel.clipper.configure (0.0f, -0.392f);
        channel.dc.pole = pole;
        // Ends a running glide at its target, because its remaining count and step were worked out
        // for the old length. reset leaves the ramp alone.
        channel.push.value = channel.push.target;
        channel.push.remaining = 0;
    }
    reset();
}

void PedalOdx::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        for (auto* section : { &channel.input, &channel.drive, &channel.tone })
            section->reset();
        channel.clipper.reset();
        channel.dc.reset();
        for (auto* section : { &channel.bass, &channel.treble, &channel.pushShelf, &channel.pushPeak, &channel.output })
            section->reset();
    }
}

void PedalOdx::setParams (float drive, float tone, float level, float bass, bool push) noexcept
{
    const float pushValue = push ? 1.0f : 0.0f;
    if (cache.valid && cache.resetCount == resetCount && cache.drive == drive && cache.tone == tone
        && cache.level == level && cache.bass == bass && cache.push == pushValue)
        return;
    cache = { drive, tone, level, bass, pushValue, resetCount, true };

    const double rate = oversampledRate();
    const double resistance = std::pow (static_cast<double> (clampUnit (drive)), 1.7) * 1000000.0 + 10000.0;
    // Resistance runs from 10 kOhm to 1.01 MOhm, so the gain goes from about 3.1 to 216; half
    // drive gives about 68.6.
    stageGain = static_cast<float> (1.0 + resistance / 4700.0);
    driveCutoff = driveLowPassFor (resistance);
    const auto trebleShelf = BiquadCoefficients::highShelf (2700.0, 0.7, 16.0 * clampUnit (tone) - 8.0, rate);
    const auto bassPeak = BiquadCoefficients::peaking (100.0, 0.9, 48.0 * clampUnit (bass) - 24.0, rate);
    const auto weight = BiquadCoefficients::lowShelf (540.0, 0.8, push ? 6.0 : 0.0, rate);

    for (auto& channel : channels)
    {
        channel.drive.setFrequency (driveCutoff, rate);
        channel.treble.c = trebleShelf;
        channel.bass.c = bassPeak;
        channel.pushShelf.c = weight;

        auto& ramp = channel.push;
        // The first call takes the switch position directly, so a pedal loaded with Push on does
        // not glide in.
        if (! rampsStarted || rampLength < 1)
        {
            ramp = { pushValue, pushValue, 0.0f, 0 };
        }
        else if (ramp.target != pushValue)
        {
            // A glide reversed half way starts from its current value, so there is no jump: at
            // 0.4, switching off over 960 samples steps by -0.4 / 960. Changes to other knobs
            // leave a running glide alone.
            ramp.target = pushValue;
            ramp.remaining = rampLength;
            ramp.step = (pushValue - ramp.value) / static_cast<float> (rampLength);
        }
    }
    rampsStarted = true;

    // The divisor offsets the loudness that drive adds, from about 1.03 at no drive to 3.0 at
    // full, so stageGain must already be up to date.
    levelTarget = std::pow (10.0f, (16.0f * clampUnit (level) - 12.0f) / 20.0f) / (1.0f + 0.0093f * stageGain)
                  * (push ? 0.2039563f : 0.17358f);
    mixTarget = 1.0f;
}

void PedalOdx::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& s = channels[static_cast<size_t> (ch)];
        auto* samples = block.getChannelPointer (static_cast<size_t> (ch));
        // The clipper runs over the whole block between the filters around it, so that its
        // samples overlap instead of waiting on one another.
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            // Subtracting the low-passed signal leaves a 720 Hz high-pass, and only that part is
            // amplified. Adding x back keeps the lows at about unity gain ahead of the clipper.
            samples[i] = s.drive.process ((x - s.input.process (x)) * stageGain + x);
        }
        s.clipper.process (samples, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const float e = s.treble.process (s.bass.process (s.tone.process (s.dc.process (samples[i]))));
            const float p = s.pushShelf.process (e);
            const float ramp = s.push.next();
            // Runs even while the ramp is 0, so that the filter's memory already follows the
            // signal when the bump starts to glide in.
            const float q = s.pushPeak.process (p);
            samples[i] = s.output.process (p + (q - p) * ramp);
        }
    }
}
} // namespace grisal::dsp
