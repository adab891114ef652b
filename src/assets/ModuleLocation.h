#pragma once

#include <juce_core/juce_core.h>

// Where the asset archive lies relative to the module file: two folders up from the module
// ("<bundle>/Contents/x86_64-linux/<name>.so" gives "<bundle>/Contents"), then
// "Resources/KAVAMP.assets.zip".
namespace ModuleLocation
{
// The archive for a module at `modulePath`; a relative path counts from `workingDirectory`.
// An empty path gives a default (nonexistent) file.
juce::File archiveFor (const juce::String& modulePath, const juce::File& workingDirectory);

// The archive beside the module this code is linked into, as the dynamic loader names the
// module; a default (nonexistent) file when the loader cannot tell.
juce::File archiveForThisModule();
} // namespace ModuleLocation
