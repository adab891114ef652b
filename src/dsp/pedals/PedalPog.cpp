/*
 * Feeds one mono mix to two pitch voices in their own buffers, then adds the same filtered wet
 * signal to each channel's dry signal ahead of the tilt shelves. prepare has to run first: it
 * sizes the buffers and works out muteLength, then ends in reset, which loads the mute.
 * processCore counts that mute down and then eases the wet envelope in. Each block picks up the
 * public gains and smooths them, whereas a new tone acts only once designFilters has run.
 */
#include "dsp/pedals/PedalPog.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
void PedalPog::prepare (double newSampleRate, int newBlockSize)
{
    prepareBase (newSampleRate, newBlockSize, 0);
    ceiling = 1.41f;
    for (auto* buffer : { &mono, &subBuffer, &upBuffer })
        buffer->assign (static_cast<size_t> (blockSize), 0.0f);

    sub.setSemitones (-12);
    up.setSemitones (12);
    sub.prepare (sampleRate, blockSize, 1);
    up.prepare (sampleRate, blockSize, 1);
    const int latency = std::max (sub.getTransportLatencySamples(), up.getTransportLatencySamples());
    // The slower voice sets the wait for both. At 48 kHz the settling time adds 0.06 * 48000 =
    // 2880 samples to its latency.
    muteLength = static_cast<int> (std::lround (latency + startSeconds * sampleRate));

    for (auto* gainSmoother : { &subSmoothed, &upSmoothed, &drySmoothed })
        gainSmoother->setTime (0.015, sampleRate);
    envelopeCoeff = OnePoleSmoother::coefficientFor (0.010, sampleRate);
    designFilters();
    reset();
}

void PedalPog::reset() noexcept
{
    PedalBase::reset();
    for (auto* section : { &subLowPass, &upHighPass, &tiltLow[0], &tiltLow[1], &tiltHigh[0], &tiltHigh[1] })
        section->reset();
    subSmoothed.target = subGain;
    upSmoothed.target = upGain;
    drySmoothed.target = dryGain;
    for (auto* gainSmoother : { &subSmoothed, &upSmoothed, &drySmoothed })
        gainSmoother->snap();
    restartVoices();
}

void PedalPog::restartVoices() noexcept
{
    sub.reset();
    up.reset();
    envelope = 0.0f;
    muteRemaining = muteLength;
}

void PedalPog::designFilters() noexcept
{
    // Tone 0.5 gives 0 dB in both shelves, 1 gives -7.5 dB low and +7.5 dB high, and 0 the
    // reverse.
    const double tilt = 15.0 * static_cast<double> (tone) - 7.5;
    const auto low = BiquadCoefficients::lowShelf (300.0, 0.7, -tilt, sampleRate);
    const auto high = BiquadCoefficients::highShelf (800.0, 0.7, tilt, sampleRate);
    for (int ch = 0; ch < 2; ++ch)
    {
        tiltLow[static_cast<size_t> (ch)].c = low;
        tiltHigh[static_cast<size_t> (ch)].c = high;
    }
    subLowPass.c = BiquadCoefficients::lowPass (800.0, 0.70710678, sampleRate);
    upHighPass.c = BiquadCoefficients::highPass (320.0, 0.70710678, sampleRate);
}

void PedalPog::processCore (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) noexcept
{
    // Switched on from silence: the voices start afresh, silent until their heads have settled.
    if (playing && fadeValue() <= settled)
        restartVoices();

    std::array<float*, 2> samples { block.getChannelPointer (0),
                                    numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    // A block longer than the prepared buffers, or an unprepared voice, leaves only the dry path:
    // wet stays 0 and the envelope heads for 0, so the voices fade back in later.
    const bool live = sub.isPrepared() && up.isPrepared() && numSamples <= static_cast<int> (mono.size());
    if (live)
    {
        // Taken before the output loop, which overwrites the channels in place. The 0.5 keeps two
        // equal channels at the level of one.
        for (int i = 0; i < numSamples; ++i)
            mono[static_cast<size_t> (i)] = numChannels > 1 ? 0.5f * (samples[0][i] + samples[1][i]) : samples[0][i];
        std::copy_n (mono.begin(), numSamples, subBuffer.begin());
        std::copy_n (mono.begin(), numSamples, upBuffer.begin());
        sub.process (subBuffer.data(), numSamples);
        up.process (upBuffer.data(), numSamples);
    }

    subSmoothed.target = subGain;
    upSmoothed.target = upGain;
    drySmoothed.target = dryGain;
    const float envelopeTarget = live ? 1.0f : 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        if (muteRemaining > 0)
        {
            --muteRemaining;
            // The envelope decays instead of jumping, and the floor ends the decay at exact zero.
            envelope *= envelopeCoeff;
            if (envelope < settled)
                envelope = 0.0f;
        }
        else
        {
            envelope = glide (envelope, envelopeTarget, envelopeCoeff);
        }

        const float subLevel = subSmoothed.next();
        const float upLevel = upSmoothed.next();
        const float dryLevel = drySmoothed.next();
        float wet = 0.0f;
        if (live)
        {
            const auto k = static_cast<size_t> (i);
            wet =
                envelope * (subLevel * subLowPass.process (subBuffer[k]) + upLevel * upHighPass.process (upBuffer[k]));
        }
        // One wet value serves both channels, but the tilt filters carry memory, so each channel
        // has its own pair.
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            const float y = samples[c][i] * dryLevel + wet;
            samples[c][i] = tiltHigh[c].process (tiltLow[c].process (y));
        }
    }
}
} // namespace grisal::dsp
