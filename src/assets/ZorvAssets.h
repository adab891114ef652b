#pragma once

#include <juce_core/juce_core.h>

// The process-wide store of the asset archive that ships beside the module. The archive is
// located and opened on the first call (from any thread, static initialisers included) and
// stays open until the module unloads. Missing data is never an error: it reads as empty.
namespace ZorvAssets
{
// The cached content of the entry; an empty block without archive or entry. The block and its
// data stay valid and unchanged until the module unloads.
const juce::MemoryBlock& get (const juce::String& path);

// Whether the archive is open and holds exactly this entry; reads and caches nothing.
bool contains (const juce::String& path);

// The names of the archive's entries that begin with `prefix`; reads nothing.
juce::StringArray namesStartingWith (const juce::String& prefix);

// Whether the archive holds the editor's page background.
bool isAvailable();
} // namespace ZorvAssets
