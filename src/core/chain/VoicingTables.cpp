#include "core/chain/VoicingTables.h"

#include <cstddef>

// The voicing was measured at a few points only; the table is filled from them at compile time,
// linearly in dB:
// - along the gain, the first bank's curve runs through its measurements at positions 1, 5 and 9;
// - the other variants carry that curve, shifted by their offset from the first bank at position
//   1; the boost-only and bank-only variants sit halfway between the first bank and bank + boost;
// - along the host rate, the offset of the 192 kHz measurement from the 48 kHz one is scaled
//   linearly in rate from 48 kHz (none) to 192 kHz (all); 44.1 kHz plays the 48 kHz values.
namespace
{
using Row = std::array<double, kVoicingSectionCount>;

constexpr Row firstBankPosition1 { 1.132,  0.244,  -7.601, -5.227, -6.405, -4.314, -3.957,
                                   -4.634, -1.435, 3.803,  2.065,  9.621,  19.2 };
constexpr Row firstBankPosition5 { -1.198, -0.818, -8.742, -6.186, -7.7, -5.207, -5.071,
                                   -5.445, -2.011, 3.987,  2.122,  10.3, 25.801 };
constexpr Row firstBankPosition9 { 0.409,  1.179,  -7.306, -4.33, -6.137, -3.442, -3.215,
                                   -2.751, -0.538, 2.946,  3.325, 7.323,  13.512 };
constexpr Row bankBoostPosition1 { 9.253,  4.769,  -5.435, -3.045, -5.391, -3.471, -3.602,
                                   -4.828, -4.228, -1.709, -1.232, 2.006,  6.758 };
constexpr Row firstBankPosition1At192k { 1.181,  0.273,  -7.576, -5.202, -6.376, -4.287, -3.899,
                                         -4.614, -1.259, 3.571,  -0.448, 8.547,  21.659 };

constexpr double blend (double from, double to, double t) noexcept
{
    return from * (1.0 - t) + to * t;
}

constexpr double firstBankGain (int position, int section) noexcept
{
    const auto s = static_cast<std::size_t> (section);
    if (position <= 4)
        return blend (firstBankPosition1[s], firstBankPosition5[s], position / 4.0);
    return blend (firstBankPosition5[s], firstBankPosition9[s], (position - 4) / 4.0);
}

constexpr double variantShare (int variant) noexcept
{
    return variant == 0 ? 0.0 : variant == 3 ? 1.0 : 0.5;
}

constexpr double rateShare (int rate) noexcept
{
    const double hz = kVoicingRates[static_cast<std::size_t> (rate)];
    return hz <= 48000.0 ? 0.0 : (hz - 48000.0) / (192000.0 - 48000.0);
}

constexpr auto makeVoicingGains() noexcept
{
    std::array<float, kVoicingGainCount> table {};
    for (int rate = 0; rate < kVoicingRateCount; ++rate)
        for (int variant = 0; variant < kVoicingVariantCount; ++variant)
            for (int position = 0; position < kVoicingPositionCount; ++position)
                for (int section = 0; section < kVoicingSectionCount; ++section)
                {
                    const auto s = static_cast<std::size_t> (section);
                    const double variantOffset = bankBoostPosition1[s] - firstBankPosition1[s];
                    const double rateOffset = firstBankPosition1At192k[s] - firstBankPosition1[s];
                    const double gain = firstBankGain (position, section) + variantShare (variant) * variantOffset
                                        + rateShare (rate) * rateOffset;
                    table[static_cast<std::size_t> (voicingGainIndex (rate, variant, position, section))] =
                        static_cast<float> (gain);
                }
    return table;
}
} // namespace

const std::array<float, kVoicingGainCount> kVoicingGainDb = makeVoicingGains();
