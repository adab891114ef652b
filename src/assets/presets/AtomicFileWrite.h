#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace kavamp
{
// Writes the bytes to a new file beside the target and renames it over the target, so a reader
// (or a crash) sees the old file or the new one, never half of one. False when any step failed;
// the target is then unchanged and the temporary file gone.
bool replaceFileAtomically (const juce::File& target, const void* data, std::size_t size);
} // namespace kavamp
