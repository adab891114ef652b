#pragma once

#include "core/chain/IirSection.h"
#include "core/chain/VoicingTables.h"

#include <array>
#include <cstdint>

// The thirteen-band voicing curve after the amp models, following the host rate, the amp
// variant and the continuous gain position. Designs are written in place into coefficient
// objects the two channels share, so an update allocates nothing.
class VoicingFilters
{
public:
    VoicingFilters();

    // Clears both channels, shares the designs and designs them for the variant and position.
    void prepare (double hostRate, std::uint64_t variant, float position);

    // Redesigns every section unless variant, rate and position (within 0.001) are those of the
    // last design; force always redesigns.
    void update (double hostRate, std::uint64_t variant, float position, bool force) noexcept;

    // The thirteen sections in order, on one channel.
    void process (int channel, float* samples, int n) noexcept;

    // The entry of kVoicingRates nearest to the rate; the lower one on a tie.
    static int rateIndexFor (double hostRate) noexcept;

    int designedVariant() const noexcept { return lastVariant; }
    float designedPosition() const noexcept { return lastPosition; }

    const IirCoefficients& design (int section) const noexcept { return *designs[static_cast<size_t> (section)]; }

private:
    std::array<IirCoefficients::Ptr, kVoicingSectionCount> designs;
    std::array<std::array<IirSection, kVoicingSectionCount>, 2> sections;

    int lastVariant = -1;
    int lastRateIndex = -1;
    float lastPosition = -1.0f;
};
