#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

// A read-only zip archive whose entries are decompressed on first request and kept until the
// archive object dies. Blocks never move once cached (node-based map), so callers may hold raw
// pointers into them. A missing, unreadable or damaged archive or entry reads as an empty block.
class AssetArchive
{
public:
    // Takes ownership of the stream; a null stream gives an archive without entries.
    explicit AssetArchive (std::unique_ptr<juce::InputStream> stream);

    // An archive over a file; without a readable file the archive has no entries.
    static std::unique_ptr<AssetArchive> open (const juce::File& file);

    // The whole uncompressed content of the entry named exactly `path`, or an empty block.
    const juce::MemoryBlock& get (const juce::String& path);

    // Whether the archive holds an entry named exactly `path`; reads and caches nothing.
    bool contains (const juce::String& path) const;

    // The names of the entries that begin with `prefix`, in the archive's order; reads nothing.
    juce::StringArray namesStartingWith (const juce::String& prefix) const;

private:
    juce::MemoryBlock readEntry (int index);

    std::unique_ptr<juce::ZipFile> zip;
    std::map<juce::String, juce::MemoryBlock> cache;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (AssetArchive)
};
