#include "core/PluginProcessor.h"

#include "core/state/StateTree.h"
#include "core/state/StateXml.h"

namespace
{
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier irPathProperty { "customIrPath" };
} // namespace

void KAVAMPAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    // A restored state still carries the bindings of the blob it came from.
    for (auto old = state.getChildWithName (mappingsType); old.isValid(); old = state.getChildWithName (mappingsType))
        state.removeChild (old, nullptr);
    state.appendChild (midiControlMap.save(), nullptr);

    state.setProperty (irPathProperty, cabinetIrs.getCustomIrPath(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void KAVAMPAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = kavamp::state::xmlFromBlob (data, sizeInBytes);
    // Exact: the framework's tag test ignores case, and the tree would take a "params" root's
    // spelling as its type.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;
    auto state = juce::ValueTree::fromXml (*xml);
    if (! state.isValid())
        return;

    ensureBoolParameterInState (state, "ampBoost");
    ensureBoolParameterInState (state, "transposeon");
    ensurePedalSlotsInState (state);
    ensureFxModeInState (state);
    kavamp::state::sanitiseValues (state, parameters);

    inputLearn.cancel();
    parameters.replaceState (state);
    midiControlMap.restore (state.getChildWithName (mappingsType));

    setAmpChannelBEnabled (isOn (core.ampBank));
    setAmpBoostEnabled (isOn (core.ampBoost));

    // Only states older than the user response keep the current one; an empty path clears it,
    // so a project that never had a file does not inherit one.
    if (state.hasProperty (irPathProperty))
        cabinetIrs.restoreCustomIrPath (state.getProperty (irPathProperty).toString());
}
