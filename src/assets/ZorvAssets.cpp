/*
 * Sends the four lookups to one shared archive, so they answer from the same opened file and the
 * same cached blocks.
 */
#include "assets/ZorvAssets.h"

#include "assets/AssetArchive.h"
#include "assets/ModuleLocation.h"

namespace ZorvAssets
{
namespace
{
// A function-local static is initialised once even when several threads arrive together; the
// others wait until the first has opened it.
AssetArchive& archive()
{
    // Opened once per process; an archive absent now stays absent.
    static const std::unique_ptr<AssetArchive> instance = AssetArchive::open (ModuleLocation::archiveForThisModule());
    return *instance;
}
} // namespace

const juce::MemoryBlock& get (const juce::String& path) { return archive().get (path); }

bool contains (const juce::String& path) { return archive().contains (path); }

juce::StringArray namesStartingWith (const juce::String& prefix) { return archive().namesStartingWith (prefix); }

bool isAvailable() { return archive().contains ("revision/pages/BG ALL.png"); }
} // namespace ZorvAssets
