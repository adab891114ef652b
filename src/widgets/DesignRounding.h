#pragma once

#include <cmath>
#include <limits>

// The two roundings the editor's arithmetic uses. The framework's roundToInt rounds halves to
// even, which the layout rules do not want, so neither goes through it.
namespace designRound
{
// A whole number as an int, limited to the int range; not-a-number gives 0.
inline int toInt (double whole) noexcept
{
    if (! (whole == whole))
        return 0;
    if (whole >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (whole <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) whole;
}

// Nearest integer, halves away from zero (the layout's "nearest").
inline int nearest (double v) noexcept { return toInt (std::round (v)); }

// Nearest integer, halves to even, where a rule asks for it.
inline int nearestEven (double v) noexcept { return toInt (std::nearbyint (v)); }
} // namespace designRound
