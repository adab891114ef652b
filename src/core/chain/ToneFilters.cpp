/*
 * Designs and runs six filter sections per channel, and works out two make-up gains that offset
 * part of the level change from the shelves and peaks. The two channels keep their own filter
 * states but point at one set of coefficient objects, so a design written by update reaches both
 * at once. update compares the scaled controls with those of the last design, rewrites the
 * sections that are due, then measures the finished curves for the gains. process uses the same
 * coefficients without a lock, so the two must not overlap.
 */
#include "core/chain/ToneFilters.h"

#include "core/chain/DecibelGainCache.h"
#include "dsp/MakeupWeights.h"
#include "dsp/common/SampleGuard.h"

#include <cmath>

namespace
{
// The callers pass the last designed value, not the last one seen, so small steps add up until
// they reach the limit and trigger a design.
bool moved (float value, float last) noexcept
{
    return std::abs (value - last) >= 0.0001f;
}

// Share of the weighted level change, in dB, that the compensation makes up.
constexpr double madeUpShare = 0.53;

// Takes the weighted mean of the probe powers and returns the amplitude gain that cancels 53% of
// its level in dB. A mean power of 4 is +6.02 dB, so the result is -3.19 dB, a factor of about
// 0.69. A zero weight sum or a vanishing mean returns 1, which keeps the division and the
// logarithm defined.
float compensationFor (const std::array<double, grisal::dsp::kMakeupProbeCount>& powers,
                       const std::array<float, grisal::dsp::kMakeupProbeCount>& weights) noexcept
{
    double weighted = 0.0;
    double totalWeight = 0.0;
    for (size_t i = 0; i < powers.size(); ++i)
    {
        weighted += weights[i] * powers[i];
        totalWeight += weights[i];
    }
    if (totalWeight <= 0.0)
        return 1.0f;

    const double ratio = weighted / totalWeight;
    if (ratio <= 1e-20)
        return 1.0f;
    return static_cast<float> (std::pow (10.0, -10.0 * madeUpShare * std::log10 (ratio) / 20.0));
}
} // namespace

ToneFilters::ToneFilters()
{
    for (auto& design : designs)
        design = makePassThroughSection();
    for (auto& channel : sections)
        for (size_t s = 0; s < numSections; ++s)
            channel[s].coefficients = designs[s];
}

// Leaves the designs and the remembered control values alone; new coefficients come from update.
void ToneFilters::prepare()
{
    for (size_t s = 0; s < numSections; ++s)
        sections[1][s].coefficients = sections[0][s].coefficients;

    for (auto& channel : sections)
        for (auto& section : channel)
            section.reset();
}

void ToneFilters::update (double sampleRate, const Controls& controls) noexcept
{
    const double fs = sampleRate;
    // Written as a negation so that a NaN rate is turned away along with zero and negative ones.
    if (! (fs > 0.0))
        return;

    const float lowDb = 0.5f * controls.low;
    const float midDb = 0.5f * controls.mid;
    const float highDb = 0.5f * controls.high;
    // A presence of 6 becomes +5 dB, while -6 becomes -3 dB.
    const float presenceDb = controls.presence >= 0.0f ? controls.presence * 0.8333333f : controls.presence * 0.5f;

    const bool all = fs != lastSampleRate || std::isnan (fs) || std::isnan (lastSampleRate);
    const bool lowDue = all || moved (lowDb, lastLow);
    const bool midDue = all || moved (midDb, lastMid) || moved (controls.depth, lastDepth);
    const bool highDue = all || moved (highDb, lastHigh);
    const bool tightDue = all || moved (controls.tight, lastTight);
    const bool tameDue = all || moved (controls.tame, lastTame);
    const bool presenceDue = all || moved (presenceDb, lastPresence);

    if (! (lowDue || midDue || highDue || tightDue || tameDue || presenceDue))
        return;
    lastSampleRate = fs;

    // Keeps the corner frequencies below half the sample rate, as the designs need; 23520 Hz at 48
    // kHz.
    const auto fmax = static_cast<float> (0.49 * fs);

    if (lowDue)
    {
        *designs[lowShelf] =
            IirDesign::makeLowShelf (fs, juce::jmin (190.0f, fmax), 0.65f, DecibelGainCache::toGain (lowDb));
        lastLow = lowDb;
    }

    if (midDue)
    {
        const float depth = controls.depth;
        // Depth sets the Q exponentially: 0.5 gives 0.17 and 1 gives 1.02, while 0 would give
        // 0.028 and is held at 0.15.
        const float q = juce::jmax (0.001f, juce::jlimit (0.15f, 2.0f, 0.17f * std::pow (6.0f, 2.0f * (depth - 0.5f))));
        // With the mid control centred, depth alone cuts or boosts the mids by up to 3 dB.
        const float gainDb = std::abs (midDb) < 0.0001f ? (depth - 0.5f) * 6.0f : midDb;
        *designs[midPeak] =
            IirDesign::makePeakFilter (fs, juce::jmin (600.0f, fmax), q, DecibelGainCache::toGain (gainDb));
        lastMid = midDb;
        lastDepth = depth;
    }

    if (highDue)
    {
        *designs[highShelf] =
            IirDesign::makeHighShelf (fs, juce::jmin (1500.0f, fmax), 0.707f, DecibelGainCache::toGain (highDb));
        lastHigh = highDb;
    }

    if (presenceDue)
    {
        *designs[presencePeak] =
            IirDesign::makePeakFilter (fs, juce::jmin (4000.0f, fmax), 0.39f, DecibelGainCache::toGain (presenceDb));
        lastPresence = presenceDb;
    }

    if (tightDue)
    {
        const float tight = controls.tight;
        if (tight <= 0.0001f)
        {
            *designs[tightHighPass] = passThroughDesign();
        }
        else
        {
            // A tight of 0.5 gives 165 Hz, and 1 gives 300 Hz.
            const float cutoff = 30.0f + 270.0f * tight;
            *designs[tightHighPass] =
                IirDesign::makeHighPass (fs, cutoff < 20.0f ? 20.0f : juce::jmin (cutoff, fmax), 0.7f);
        }
        lastTight = tight;
    }

    if (tameDue)
    {
        const float tame = controls.tame;
        if (tame <= 0.0001f)
        {
            *designs[tameLowPass] = passThroughDesign();
        }
        else
        {
            const auto nyquist = static_cast<float> (fs / 2.0);
            // Falls linearly from Nyquist to 2500 Hz: at 48 kHz a tame of 0.5 gives 13250 Hz. Very
            // small settings land above fmax and are capped there.
            float cutoff = nyquist - (nyquist - 2500.0f) * tame;
            if (! std::isfinite (cutoff))
                cutoff = juce::jmin (2500.0f, fmax);
            *designs[tameLowPass] =
                IirDesign::makeLowPass (fs, cutoff < 250.0f ? 250.0f : juce::jmin (cutoff, fmax), 0.7f);
        }
        lastTame = tame;
    }

    // Has to follow the redesigns, since it measures the coefficients just written. Tight and tame
    // do not take part, so their level change is not made up.
    if (lowDue || midDue || highDue || presenceDue)
        updateCompensation (fs);
}

void ToneFilters::updateCompensation (double sampleRate) noexcept
{
    std::array<double, grisal::dsp::kMakeupProbeCount> powers {};
    for (int i = 0; i < grisal::dsp::kMakeupProbeCount; ++i)
    {
        const double f = grisal::dsp::makeupProbeFrequency (i);
        double magnitude = 1.0;
        for (const auto s : { lowShelf, midPeak, presencePeak, highShelf })
            magnitude *= designs[s]->getMagnitudeForFrequency (f, sampleRate);
        // Sections in series multiply their magnitudes; the square turns the product into the
        // power that compensationFor weighs.
        powers[static_cast<size_t> (i)] = magnitude * magnitude;
    }

    gainWithCabinet = compensationFor (powers, grisal::dsp::kMakeupWeight);
    gainWithoutCabinet = compensationFor (powers, grisal::dsp::kMakeupWeightNoCab);
}

void ToneFilters::process (int channel, float* samples, int n) noexcept
{
    auto& chain = sections[static_cast<size_t> (juce::jlimit (0, 1, channel))];
    IirSection* const inPlayOrder[] { &chain[tightHighPass], &chain[lowShelf],  &chain[midPeak],
                                      &chain[presencePeak],  &chain[highShelf], &chain[tameLowPass] };
    processCascade (inPlayOrder, numSections, samples, n);

    // A filter state gone bad would ring for ever; the channel starts again from silence.
    grisal::dsp::sampleGuard::recoverIfNotFinite (samples, n,
                                                  [&chain]
                                                  {
                                                      for (auto& section : chain)
                                                          section.reset();
                                                  });
}
