/*
 * Runs a chain of filter sections whose gains are read from a table by rate, variant and position.
 * update finds the table entries on either side of the position, blends them and rewrites the
 * coefficient objects that both channels point at; process then filters one channel with that
 * channel's own states. Since the coefficients change in place without a lock, update and process
 * must not overlap.
 */
#include "core/chain/VoicingFilters.h"

#include "core/chain/DecibelGainCache.h"
#include "dsp/common/SampleGuard.h"

#include <cmath>

VoicingFilters::VoicingFilters()
{
    for (auto& design : designs)
        design = makePassThroughSection();
    for (auto& channel : sections)
        for (size_t s = 0; s < designs.size(); ++s)
            channel[s].coefficients = designs[s];
}

void VoicingFilters::prepare (double hostRate, std::uint64_t variant, float position)
{
    for (size_t s = 0; s < designs.size(); ++s)
        sections[1][s].coefficients = sections[0][s].coefficients;

    // Forced, so the coefficients are written even when the settings match those of the last
    // design.
    update (hostRate, variant, position, true);

    for (auto& channel : sections)
        for (auto& section : channel)
            section.reset();
}

int VoicingFilters::rateIndexFor (double hostRate) noexcept
{
    int best = 0;
    // The strict comparison keeps the earlier entry on a tie: 46050 Hz picks 44100 Hz.
    for (int i = 1; i < kVoicingRateCount; ++i)
        if (std::abs (kVoicingRates[static_cast<size_t> (i)] - hostRate)
            < std::abs (kVoicingRates[static_cast<size_t> (best)] - hostRate))
            best = i;
    return best;
}

void VoicingFilters::update (double hostRate, std::uint64_t variant, float position, bool force) noexcept
{
    // The floor keeps a zero or negative rate out of the filter designs. The table row comes from
    // the nearest listed rate, but the filters are designed for fs itself.
    const double fs = juce::jmax (hostRate, 1000.0);
    const int rateIndex = rateIndexFor (fs);
    const float t = juce::jlimit (1.0f, 9.0f, position);
    // Limited while still 64 bits wide, so a huge value becomes 3 instead of being cut short by
    // the cast.
    const int v = static_cast<int> (juce::jmin<std::uint64_t> (variant, 3));

    if (! force && v == lastVariant && rateIndex == lastRateIndex && std::abs (t - lastPosition) < 0.001f)
        return;
    // Stored on a redesign only, so a slow drift in position adds up until it passes the 0.001
    // limit.
    lastVariant = v;
    lastRateIndex = rateIndex;
    lastPosition = t;

    const int lower = juce::jlimit (0, kVoicingPositionCount - 1, static_cast<int> (std::floor (t - 1.0f)));
    // Position 3.25 gives entries 2 and 3 with a fraction of 0.25. At position 9 both indices are
    // 8, which keeps the read inside the table.
    const int upper = juce::jmin (lower, kVoicingPositionCount - 2) + 1;
    float fraction = t - 1.0f - static_cast<float> (lower);
    if (! (fraction >= 0.0f && fraction <= 1.0f))
        fraction = 0.0f;

    // At a 22050 Hz host rate the limit is 9922.5 Hz, which pulls down the 11 and 12 kHz sections;
    // at 44.1 kHz it touches none.
    const auto maxFrequency = static_cast<float> (0.45 * fs);
    for (int s = 0; s < kVoicingSectionCount; ++s)
    {
        const float from = kVoicingGainDb[static_cast<size_t> (voicingGainIndex (rateIndex, v, lower, s))];
        const float to = kVoicingGainDb[static_cast<size_t> (voicingGainIndex (rateIndex, v, upper, s))];
        // The blend is done in dB and converted afterwards, in keeping with a table that is itself
        // filled linearly in dB.
        const float gain = DecibelGainCache::toGain (from + (to - from) * fraction);

        const auto& section = kVoicingSections[static_cast<size_t> (s)];
        const float frequency = juce::jmin (section.frequency, maxFrequency);
        auto& design = *designs[static_cast<size_t> (s)];
        if (section.kind == VoicingSection::highShelf)
            design = IirDesign::makeHighShelf (fs, frequency, section.q, gain);
        else if (section.kind == VoicingSection::lowShelf)
            design = IirDesign::makeLowShelf (fs, frequency, section.q, gain);
        else
            design = IirDesign::makePeakFilter (fs, frequency, section.q, gain);
    }
}

void VoicingFilters::process (int channel, float* samples, int n) noexcept
{
    auto& chain = sections[static_cast<size_t> (juce::jlimit (0, 1, channel))];
    std::array<IirSection*, kVoicingSectionCount> inOrder {};
    for (size_t s = 0; s < chain.size(); ++s)
        inOrder[s] = &chain[s];
    processCascade (inOrder.data(), kVoicingSectionCount, samples, n);

    // A filter state gone bad would ring for ever; the channel starts again from silence.
    grisal::dsp::sampleGuard::recoverIfNotFinite (samples, n,
                                                  [&chain]
                                                  {
                                                      for (auto& section : chain)
                                                          section.reset();
                                                  });
}
