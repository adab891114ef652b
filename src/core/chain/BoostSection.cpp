/*
 * Runs a drive stage before and after the amp and crossfades its output with the dry signal. The
 * drive amount glides from span to span in mix, while wet ramps across a single span. After
 * prepare, each span calls processBeforeAmp, which sets the ramp; if it returns true,
 * processAfterAmp reuses that ramp and then commits its end value.
 */
#include "core/chain/BoostSection.h"

#include <cmath>

void BoostSection::prepare (double sampleRate, int maxBlock)
{
    const int block = juce::jmax (1, maxBlock);
    left.prepare (sampleRate, block);
    right.prepare (sampleRate, block);
    scratch.assign (static_cast<size_t> (block), 0.0f);
    mix = 0.0f;
    wet = 0.0f;
}

void BoostSection::updateAmount (grisal::dsp::BoostDrive& stage) noexcept
{
    // The previous amount is recorded even when nothing moves, so the two become equal once the
    // glide has settled; the stage is reconfigured only for a change of at least 0.0001.
    stage.previousAmount = stage.amount;
    const float amount = juce::jlimit (0.0f, 1.0f, mix);
    if (std::abs (amount - stage.amount) >= 0.0001f)
    {
        stage.amount = amount;
        stage.configure();
    }
}

void BoostSection::blendWet (float* samples, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // The ramp stops one step short of its target, where the next span begins: 0 to 1 over 4
        // samples gives 0, 0.25, 0.5, 0.75.
        const float w = wetStart + static_cast<float> (i) * wetStep;
        samples[i] = (1.0f - w) * samples[i] + w * scratch[static_cast<size_t> (i)];
    }
}

bool BoostSection::processBeforeAmp (juce::AudioBuffer<float>& span, int n, int numIn, bool boostOn,
                                     bool trueStereo) noexcept
{
    // After a switch-off the wet part fades within one span, but mix needs about 20 spans to fall
    // from 0.5 to 0, and the stages run until then.
    if (! boostOn && ! (mix > 0.0001f))
        return false;
    if (n > static_cast<int> (scratch.size()))
        return false;

    const float mixTarget = boostOn ? 0.5f : 0.0f;
    // Each span covers 35 % of the remaining distance, whatever its length: 0, 0.175, 0.289 and so
    // on towards 0.5. The check below ends the approach exactly on the target.
    mix += (mixTarget - mix) * 0.35f;
    if (std::abs (mix - mixTarget) < 0.0001f)
        mix = mixTarget;

    updateAmount (left);
    updateAmount (right);

    wetStart = wet;
    wetTarget = boostOn ? 1.0f : 0.0f;
    wetStep = (wetTarget - wetStart) / static_cast<float> (juce::jmax (n, 1));

    if (! trueStereo)
    {
        const int channels = juce::jmax (1, juce::jmin (numIn, span.getNumChannels()));
        // The channels are averaged into one signal for the left stage, and each channel then
        // blends that result with its own dry samples.
        const float share = 1.0f / static_cast<float> (channels);
        std::fill (scratch.begin(), scratch.begin() + n, 0.0f);
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* in = span.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
                scratch[static_cast<size_t> (i)] += share * in[i];
        }
        left.processPre (scratch.data(), n);
        for (int ch = 0; ch < channels; ++ch)
            blendWet (span.getWritePointer (ch), n);
        return true;
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        auto* samples = span.getWritePointer (ch);
        std::copy (samples, samples + n, scratch.begin());
        (ch == 0 ? left : right).processPre (scratch.data(), n);
        blendWet (samples, n);
    }
    return true;
}

void BoostSection::processAfterAmp (juce::AudioBuffer<float>& span, int n, int numChannels, bool trueStereo,
                                    bool spread) noexcept
{
    if (n > static_cast<int> (scratch.size()))
        return;

    for (int ch = 0; ch < (trueStereo ? 2 : 1); ++ch)
    {
        auto* samples = span.getWritePointer (ch);
        std::copy (samples, samples + n, scratch.begin());
        (ch == 0 ? left : right).processPost (scratch.data(), n);
        blendWet (samples, n);
    }

    if (! trueStereo && numChannels >= 2 && spread && n >= 1)
        for (int ch = 1; ch < numChannels; ++ch)
            span.copyFrom (ch, 0, span, 0, 0, n);

    // Committed only here, so that both sides of the amp use the same ramp and the next span
    // continues from its end.
    wet = wetTarget;
}
