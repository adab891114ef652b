/*
 * Scans the fixed table linearly; a miss returns the caller's own name pointer, not a copy.
 */
#include "assets/ZorvFigmaData.h"

#include <cstring>

namespace ZorvFigmaData
{
Asset find (const char* name) noexcept
{
    if (name != nullptr)
        for (const auto& asset : assets)
            if (std::strcmp (asset.name, name) == 0)
                return asset;
    return { name, nullptr, 0 };
}
} // namespace ZorvFigmaData
