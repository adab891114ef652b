#pragma once

#include <array>

// The design assets compiled into the module: the icons and symbols of the editor's chrome, as
// PNG or SVG bytes, in a fixed table. Read-only data: no lock, no cache, no allocation.
namespace ZorvFigmaData
{
struct Asset
{
    const char* name;
    const unsigned char* data; // null when the record has no data
    int size;
};

constexpr int numAssets = 24;
extern const std::array<Asset, numAssets> assets;

// The table's record of exactly this name (case-sensitive); otherwise a record that carries the
// asked name, no data and size 0.
Asset find (const char* name) noexcept;
} // namespace ZorvFigmaData
