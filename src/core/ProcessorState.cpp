#include "core/PluginProcessor.h"

#include "core/StateTree.h"
#include "core/StateXml.h"

namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier mappingsType { "MidiMappings" };
const juce::Identifier irPathProperty { "customIrPath" };

// Anything but a finite number loads as the parameter's default; numbers are clamped to the range.
void sanitiseValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto entry : state)
    {
        if (! entry.hasType (paramType) || ! entry.hasProperty (valueProperty))
            continue;
        auto* parameter = parameters.getParameter (entry.getProperty (idProperty).toString());
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto number = kavamp::state::numberFrom (entry.getProperty (valueProperty));
        const double value =
            number ? juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), *number)
                   : static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue()));
        entry.setProperty (valueProperty, value, nullptr);
    }
}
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
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return;
    auto state = juce::ValueTree::fromXml (*xml);
    if (! state.isValid())
        return;

    ensureBoolParameterInState (state, "ampBoost");
    ensureBoolParameterInState (state, "transposeon");
    ensurePedalSlotsInState (state);
    ensureFxModeInState (state);
    sanitiseValues (state, parameters);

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
