/*
 * Writes the driven and filtered input into one delay line per channel, reads it back at a
 * distance an oscillator keeps moving, and blends the result with the driven dry signal. For each
 * oversampled sample, processCore glides the settings, derives one delay and one set of gains, and
 * applies them to the channels in turn. Write index and phase are shared, so the channels sweep in
 * step. The lines hold no samples until prepare has run, so it must come before processing.
 */
#include "dsp/pedals/PedalZorvChorus.h"

#include "dsp/common/DelayTap.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
void PedalZorvChorus::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 1);
    lineRate = oversampledRate();
    lineLength = static_cast<int> (std::ceil (0.012 * lineRate)) + 8;
    for (auto& channel : channels)
    {
        channel.line.assign (static_cast<size_t> (lineLength), 0.0f);
        channel.input.prepare (lineRate, { 0.3125, 4.675e-05, 0.0, 0.0 },
                               { 1.0, 7.3625e-05, 1.728125e-09, 2.19725e-14 });
        channel.output.prepare (lineRate, { 1.0, 0.0, 0.0, 0.0, 0.0 },
                                { 1.0, 0.000131036, 2.5032764e-09, 2.8851138e-14, 7.435494e-20 });
    }
    // Taken at the oversampled rate because advanceSettings runs once per oversampled sample.
    settingsCoeff = OnePoleSmoother::coefficientFor (0.02, lineRate);
    ceiling = 4.0f;
    // Must follow the resizing: a write index left from a longer line could lie past the new end,
    // and the wrap test in processCore checks only for equality.
    reset();
}

void PedalZorvChorus::reset() noexcept
{
    PedalBase::reset();
    for (auto& channel : channels)
    {
        std::fill (channel.line.begin(), channel.line.end(), 0.0f);
        channel.input.reset();
        channel.output.reset();
    }
    writeIndex = 0;
    phase = 0.0;
    snap = true;
}

void PedalZorvChorus::advanceSettings() noexcept
{
    auto& s = smoothed;
    const auto& t = target;
    const float c = settingsCoeff;
    s.level = glide (s.level, t.level, c);
    s.intensity = glide (s.intensity, t.intensity, c);
    s.depth = glide (s.depth, t.depth, c);
    s.rate = glide (s.rate, t.rate, c);
    s.vibrato = glide (s.vibrato, t.vibrato, c);
    s.highSensitivity = glide (s.highSensitivity, t.highSensitivity, c);
    s.dryGain = glide (s.dryGain, t.dryGain, c);
    s.wetGain = glide (s.wetGain, t.wetGain, c);
    s.correlation = glide (s.correlation, t.correlation, c);
}

void PedalZorvChorus::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    std::array<float*, 2> samples { block.getChannelPointer (0),
                                    numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    const double restDelay = stages * lineRate / restClock;
    for (int i = 0; i < numSamples; ++i)
    {
        advanceSettings();
        const auto& s = smoothed;
        const double vibrato = s.vibrato;

        // The clock's sweep: a triangle for chorus, a sine for vibrato.
        const double sine = std::sin (juce::MathConstants<double>::twoPi * phase - juce::MathConstants<double>::halfPi);
        const double triangle = 1.0 - 4.0 * std::abs (phase - 0.5);
        const double lfo = triangle + vibrato * (sine - triangle);

        // The chorus sweeps twice as far.
        const double clock = restClock + clockSweep * s.depth * lfo;
        // At 96 kHz the rest delay is 256 * 96000 / 130000 = 189.05 samples. Full depth at the
        // slowest clock, 60 kHz, gives 409.6 for vibrato and 189.05 + 2 * 220.55 = 630.15 for
        // chorus, within the 12 ms line.
        const double delay = restDelay + (2.0 - vibrato) * (stages * lineRate / clock - restDelay);

        // Four taps around the point `delay` behind the write position, for a cubic read: p is the
        // whole sample at or before it, a the way from p to the next.
        const double whole = std::floor (delay);
        const bool between = delay > whole;
        // A delay of 189.05 puts p 190 samples back and a at 0.95, close to the sample 189 back.
        const double a = between ? 1.0 - (delay - whole) : 0.0;
        const int p = positionBehind (writeIndex, static_cast<int> (whole) + (between ? 1 : 0), lineLength);
        // Adding the length keeps the remainder from going negative when p is 0 and the offset -1.
        const auto at = [this, p] (int offset) { return static_cast<size_t> ((p + offset + lineLength) % lineLength); };

        const float wetShare = s.intensity * (0.5f * s.vibrato + 0.5f);
        const float dryShare = 1.0f - wetShare;
        const float spread = 2.0f * s.correlation * dryShare * wetShare + dryShare * dryShare + wetShare * wetShare;
        // Scales by the root of the blend's power: shares of 0.8 and 0.2 without correlation give
        // 0.68, so a gain of about 1.21. The floor stops a division by zero when equal shares
        // cancel at correlation -1.
        const float gain = s.level / std::sqrt (std::max (spread, 1e-6f));
        const float drive = s.highSensitivity * 4.8f / 12.5f;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& channel = channels[static_cast<size_t> (ch)];
            auto& x = samples[static_cast<size_t> (ch)][i];
            // For small signals this is 4.8 * highSensitivity * x, and the dry path later divides
            // the 4.8 out again; large ones level off at 12.5.
            const double in = 12.5 * std::tanh (static_cast<double> (x * drive));
            const double filtered = channel.input.process (in);
            channel.line[static_cast<size_t> (writeIndex)] = static_cast<float> (1.5 * std::tanh (filtered / 1.5));

            const auto* line = channel.line.data();
            const double ym1 = line[at (-1)], y0 = line[at (0)], y1 = line[at (1)], y2 = line[at (2)];
            // Catmull-Rom cubic: it yields y0 at a = 0 and y1 at a = 1, so the read stays
            // continuous as p moves on by a sample.
            const double tap =
                y0
                + 0.5 * a
                      * (((3.0 * (y0 - y1) + y2 - ym1) * a + (4.0 * y1 + 2.0 * ym1 - 5.0 * y0 - y2)) * a + (y1 - ym1));
            const double wet = channel.output.process (tap);
            x = static_cast<float> ((in / 4.8 * s.dryGain * dryShare + wet / 1.5 * s.wetGain * wetShare) * gain);
        }

        writeIndex = writeIndex + 1 == lineLength ? 0 : writeIndex + 1;
        // Chorus 0.42 to 3.33 Hz, vibrato 3.08 to 11.1 Hz.
        const double rate = s.rate;
        const double chorusHz = 0.41666666 * std::exp2 (3.0 * rate);
        const double vibratoHz = 3.076923 * std::pow (3.611111, rate);
        phase += (chorusHz + vibrato * (vibratoHz - chorusHz)) / lineRate;
        // One subtraction is enough as a step is far below a whole cycle; the triangle needs the
        // phase within 0..1.
        if (phase >= 1.0)
            phase -= 1.0;
    }
}
} // namespace grisal::dsp
