#pragma once

// Small zip archives built in memory, and a byte comparison that is safe for empty blocks.

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

namespace testarchives
{
// The framework's block comparison hands null pointers of empty blocks to memcmp.
inline bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

struct Entry
{
    juce::String path;
    juce::MemoryBlock content;
};

inline juce::MemoryBlock zipOf (const std::vector<Entry>& entries, int compression = 9)
{
    juce::ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.content.getData(), e.content.getSize(), false), compression, e.path, juce::Time (2020, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}
} // namespace testarchives
