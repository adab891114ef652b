#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kavhost
{
// The framework's VST3 host saves an instance's state as its own wrapping ("VST3PluginState")
// around the component's state, which is the blob the plug-in itself writes. These convert
// between the two, so a plug-in state made elsewhere (with MIDI bindings, say) can be loaded.
juce::MemoryBlock hostStateFromPluginState (const juce::MemoryBlock& pluginState);
std::optional<juce::MemoryBlock> pluginStateFromHostState (const juce::MemoryBlock& hostState);
} // namespace kavhost
