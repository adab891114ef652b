#pragma once

#include <juce_core/juce_core.h>

// The pedal artwork compiled into the module: a zip archive in the module's constant data whose
// entries are decompressed on first request and kept until the module unloads. Users of the
// asset archive's "revision/" folder ask here first, under the same name without the prefix.
namespace ZorvPedalArt
{
// The entry named exactly `name`, or null when the in-file archive has none; a miss is not
// remembered. The block stays valid and unchanged until the module unloads. Any thread.
const juce::MemoryBlock* find (const juce::String& name);

// The names of every entry. Any thread.
juce::StringArray names();
} // namespace ZorvPedalArt

// The archive's bytes (generated at build time).
namespace ZorvPedalArtData
{
extern const char bytes[];
extern const int size;
} // namespace ZorvPedalArtData
