/*
 * Interpolates the loudness table linearly, holding gain values to 1..9.
 */
#include "core/amp/AmpReferenceMatch.h"
#include "core/amp/AmpReferenceMatchTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// The models are matched 2.3 dB below the table.
constexpr float referenceOffsetDb = -2.3f;
} // namespace

float ampReferenceMatchDb (int variant, float gainValue) noexcept
{
    // Gain 3.25 gives t = 18, exactly entry 18; 3.3 lies 0.4 of the way to entry 19. At 9 both
    // indices are 64.
    const float t = gainValue < 1.0f ? 0.0f : 8.0f * (std::min (gainValue, 9.0f) - 1.0f);
    const int k = std::clamp (static_cast<int> (std::floor (t)), 0, 64);
    const int k1 = std::min (k, 63) + 1;
    const auto& row = kAmpReferenceMatchGainDb[std::clamp (variant, 0, 3)];
    return row[k] + (t - static_cast<float> (k)) * (row[k1] - row[k]) + referenceOffsetDb;
}
