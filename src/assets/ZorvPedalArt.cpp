#include "assets/ZorvPedalArt.h"

#include "assets/AssetArchive.h"

namespace ZorvPedalArt
{
namespace
{
AssetArchive& archive()
{
    // Reads the archive in place: the stream does not copy the module's bytes.
    static AssetArchive instance (
        std::make_unique<juce::MemoryInputStream> (ZorvPedalArtData::bytes, (size_t) ZorvPedalArtData::size, false));
    return instance;
}
} // namespace

const juce::MemoryBlock* find (const juce::String& name)
{
    auto& store = archive();
    if (! store.contains (name))
        return nullptr;
    return &store.get (name);
}

juce::StringArray names() { return archive().namesStartingWith ({}); }
} // namespace ZorvPedalArt
