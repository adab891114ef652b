/*
 * Wraps a plug-in's state blob as base64 text in a small XML document, stored in JUCE's binary XML
 * form, and unwraps it again. The two functions are inverses and share the tag names below.
 */
#include "PluginState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavhost
{
namespace
{
constexpr const char* hostStateTag = "VST3PluginState";
constexpr const char* componentTag = "IComponent";
} // namespace

juce::MemoryBlock hostStateFromPluginState (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state (hostStateTag);
    state.createNewChildElement (componentTag)->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

std::optional<juce::MemoryBlock> pluginStateFromHostState (const juce::MemoryBlock& hostState)
{
    // A blob that isn't binary XML gives a null pointer here, and one with another root tag is
    // turned away too. A missing component element or undecodable base64 ends the same way, as
    // nullopt.
    const auto state =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    if (state == nullptr || ! state->hasTagName (hostStateTag))
        return std::nullopt;
    const auto* component = state->getChildByName (componentTag);
    juce::MemoryBlock pluginState;
    if (component == nullptr || ! pluginState.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;
    return pluginState;
}
} // namespace kavhost
