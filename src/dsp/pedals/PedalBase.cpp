/*
 * A pedal's common signal path wraps processCore: the input is up-sampled, run through the
 * circuit, mixed with its dry copy, scaled by the level and brought back down. process starts and
 * skips fades and cuts long blocks into pieces; processSpan does the work on each piece and
 * crossfades with the untouched input while the pedal switches on or off. linearFades selects a
 * second mode with a straight ramp, no high-pass, no DC blocker and no soft ceiling. prepareBase
 * has to run first, as process leaves the buffer alone until the oversampler is prepared.
 */
#include "dsp/pedals/PedalBase.h"

#include <cmath>

namespace grisal::dsp
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
} // namespace

float PedalBase::dcBlockerPole (double rate) noexcept
{
    // Places the corner at 5 Hz: at 96 kHz the pole is 1 - 31.4 / 96000 = 0.99967. The upper limit
    // keeps it inside the unit circle.
    return static_cast<float> (juce::jlimit (0.9, 0.99999, 1.0 - twoPi * 5.0 / rate));
}

float PedalBase::driveLowPassFor (double resistance) noexcept
{
    // The corner of the resistance with 51 pF: 500 k gives about 6.2 kHz, while 100 k would give
    // 31 kHz and is held at 20 kHz.
    return static_cast<float> (juce::jlimit (2000.0, 20000.0, 1.0 / (twoPi * resistance * 51e-12)));
}

void PedalBase::prepareBase (double newSampleRate, int newBlockSize, int order)
{
    sampleRate = newSampleRate;
    blockSize = juce::jmax (1, newBlockSize);
    factor = 1 << order;

    // Alpha sin w / 1.414: a Q of 0.7072.
    const auto highPassCoefficients =
        BiquadCoefficients::highPass (juce::jmin (0.49 * sampleRate, 15.0), 0.707, sampleRate);
    for (auto& section : highPass)
    {
        section.c = highPassCoefficients;
        section.reset();
    }

    // The blockers run inside the oversampled loop, so their pole belongs to that rate; the
    // high-pass above works at the base rate.
    const float pole = dcBlockerPole (oversampledRate());
    for (auto& blocker : dcBlock)
    {
        blocker.pole = pole;
        blocker.reset();
    }

    oversampler.prepare (2, blockSize, order);

    // Mix and level move once per oversampled sample, the fade once per base-rate sample, so each
    // coefficient is computed for its own rate.
    mixCoeff = levelCoeff = OnePoleSmoother::coefficientFor (0.015, oversampledRate());
    fadeCoeff = OnePoleSmoother::coefficientFor (0.008, sampleRate);
    rampLength = static_cast<int> (std::floor (sampleRate * 0.008));
    // A ramp under way was stepped for the old length, so it is finished at once.
    rampValue = rampTarget;
    rampRemaining = 0;

    // The buffers are only resized when their shape changes, which spares an allocation when the
    // same settings are prepared again.
    if (dry.getNumChannels() != 2 || dry.getNumSamples() != blockSize)
        dry.setSize (2, blockSize);
    if (const int oversampled = blockSize * factor + 8;
        dryOversampled.getNumChannels() != 2 || dryOversampled.getNumSamples() != oversampled)
        dryOversampled.setSize (2, oversampled);
}

void PedalBase::reset() noexcept
{
    ++resetCount;
    for (auto& section : highPass)
        section.reset();
    for (auto& blocker : dcBlock)
        blocker.reset();
    oversampler.reset();
    // Mix and level restart at 1 whatever their targets are, and glide there from the next span
    // on.
    mixSmoothed = 1.0f;
    levelSmoothed = 1.0f;
    fade = 0.0f;
    rampValue = 0.0f;
    // With the target at 0 as well, a pedal that is still playing counts as a change of direction
    // in the next process call and ramps in again.
    rampTarget = 0.0f;
    rampRemaining = 0;
    dryOversampled.clear();
}

void PedalBase::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    if (n < 1 || numChannels < 1 || ! oversampler.isPrepared())
        return;

    const float target = playing ? 1.0f : 0.0f;
    if (linearFades && target != rampTarget)
    {
        // A change of direction during a ramp restarts it from where it is.
        rampTarget = target;
        if (rampLength >= 1)
        {
            rampRemaining = rampLength;
            // The step spans the distance left, so each ramp takes its full length: turned off at
            // 0.25 with 384 samples, it falls by 0.25 / 384 a sample.
            rampStep = (target - rampValue) / static_cast<float> (rampLength);
        }
        else
        {
            rampValue = target;
        }
    }

    // Once faded out, the pedal leaves the buffer untouched and its circuit stands still. While
    // the fade is still falling, it has to keep running.
    if (! playing && fadeValue() <= settled)
        return;

    // Spans longer than the pedal was prepared for run in pieces its buffers hold.
    std::array<float*, 2> channels { buffer.getWritePointer (0),
                                     numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    // With a block size of 512, a span of 1200 runs as 512, 512 and 176 samples.
    for (int start = 0; start < n; start += blockSize)
    {
        const std::array<float*, 2> piece { channels[0] + start,
                                            channels[1] != nullptr ? channels[1] + start : nullptr };
        processSpan (piece.data(), numChannels, juce::jmin (blockSize, n - start));
    }
}

void PedalBase::advanceFade (float target) noexcept
{
    if (linearFades)
    {
        if (rampRemaining >= 1)
        {
            --rampRemaining;
            // The last step lands exactly on the target. Summed steps could miss it by a rounding
            // error, and processSpan would then go on crossfading, as it compares with exactly 1.
            rampValue = rampRemaining == 0 ? rampTarget : rampValue + rampStep;
        }
        return;
    }
    fade = glide (fade, target, fadeCoeff);
}

void PedalBase::processSpan (float* const* channels, int numChannels, int n) noexcept
{
    const float target = playing ? 1.0f : 0.0f;
    // The input must be saved before the high-pass, which overwrites it in place. At full fade the
    // copy is not needed.
    const bool crossfade = ! playing || fadeValue() != 1.0f;
    if (crossfade)
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (dry.getWritePointer (ch), channels[ch], n);

    if (! linearFades)
        for (int ch = 0; ch < numChannels; ++ch)
            highPass[static_cast<size_t> (ch)].process (channels[ch], n);

    auto up = oversampler.up (
        juce::dsp::AudioBlock<const float> (channels, static_cast<size_t> (numChannels), static_cast<size_t> (n)));
    const int oversampled = n * factor;

    // Fully wet needs no copy of the up-sampled input.
    const bool partial = mixTarget != 1.0f || mixSmoothed != 1.0f;
    // The dry part is taken after up-sampling, so it goes down through the same filters as the wet
    // part and stays in phase with it.
    if (partial)
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (dryOversampled.getWritePointer (ch),
                                               up.getChannelPointer (static_cast<size_t> (ch)), oversampled);

    // The circuit has to leave its result in the same block: the loop below and down both read it
    // there.
    processCore (up, oversampled, numChannels);

    std::array<float*, 2> wet { up.getChannelPointer (0), numChannels > 1 ? up.getChannelPointer (1) : nullptr };
    const std::array<const float*, 2> dryUp { dryOversampled.getReadPointer (0), dryOversampled.getReadPointer (1) };
    const std::array<const float*, 2> dryIn { dry.getReadPointer (0), dry.getReadPointer (1) };
    const float inverseCeiling = 1.0f / ceiling;
    // On local copies, which stores to the block cannot be taken to change; glides that have
    // arrived stay where they are.
    auto blockers = dcBlock;
    float m = mixSmoothed, level = levelSmoothed;
    const float mixTo = mixTarget, levelTo = levelTarget;
    // Decided once per span: values that already sit on their targets skip the smoothing.
    const bool gliding = m != mixTo || level != levelTo;
    for (int i = 0; i < oversampled; ++i)
    {
        if (gliding)
        {
            m = glide (m, mixTo, mixCoeff);
            level = glide (level, levelTo, levelCoeff);
        }
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            const float x = wet[c][i];
            if (linearFades)
            {
                wet[c][i] = partial ? dryUp[c][i] * (1.0f - m) + x * level * m : x * level;
                continue;
            }
            // The level is applied ahead of the ceiling, so turning it up drives the signal harder
            // into the limit. The dry part is added afterwards and bypasses it.
            const float y = softCeiling (blockers[c].process (x) * level, inverseCeiling);
            wet[c][i] = partial ? y * m + dryUp[c][i] * (1.0f - m) : y;
        }
    }
    // Without this the blockers would start each span from old states.
    dcBlock = blockers;
    mixSmoothed = m;
    levelSmoothed = level;

    juce::dsp::AudioBlock<float> out (channels, static_cast<size_t> (numChannels), static_cast<size_t> (n));
    oversampler.down (out);

    if (crossfade)
    {
        for (int i = 0; i < n; ++i)
        {
            // Advanced once per sample, outside the channel loop, so both channels share one gain.
            // At g = 0.25 the output is three quarters input and one quarter pedal.
            advanceFade (target);
            const float g = fadeValue();
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = dryIn[static_cast<size_t> (ch)][i] * (1.0f - g) + channels[ch][i] * g;
        }
    }

    // A single NaN or infinity survives the summing, so one test covers the whole span.
    float magnitude = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < n; ++i)
            magnitude += std::abs (channels[ch][i]);
    if (! std::isfinite (magnitude))
        clearAfterFault (channels, numChannels, n);
}

void PedalBase::clearAfterFault (float* const* channels, int numChannels, int n) noexcept
{
    // Something not finite got into the circuit: its states would hold it for ever. Silence the
    // span and start again from clear states; the pedal fades back in.
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::clear (channels[ch], n);
    // Both fades return to zero here. With linear fades the ramp back in starts at the next
    // process call, because only that compares the targets.
    reset();
}
} // namespace grisal::dsp
