/*
 * Maps a gain value to its window's centre, three positions and asset names.
 */
#include "core/amp/AmpModelWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool AmpModelWindow::hasAllRightModels() const noexcept
{
    return std::all_of (slots.begin(), slots.end(), [] (const AmpModelSlot& slot) { return slot.right != nullptr; });
}

int ampWindowCenterForValue (float value) noexcept
{
    if (std::isnan (value))
        return 1;
    // Adding a half before the floor rounds halves up: 4.5 gives 5, 4.4 gives 4.
    const float t = value < 1.0f ? 1.5f : std::min (value, 9.0f) + 0.5f;
    return std::clamp (static_cast<int> (std::floor (t)), 1, 9);
}

std::array<int, 3> ampWindowIndicesForCenter (int centre) noexcept
{
    // Edge centres shift the window inwards: 1 gives 1, 2, 3 and 9 gives 7, 8, 9.
    const int first = std::clamp (centre - 1, 1, 7);
    return { first, first + 1, first + 2 };
}

std::string ampModelAssetName (int position, bool bank, bool boost)
{
    char digits[8];
    std::snprintf (digits, sizeof (digits), "%02d", position);
    return std::string (bank ? "bamp" : "amp") + (boost ? "b" : "") + digits + ".nmod";
}
