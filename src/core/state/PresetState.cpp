#include "core/state/PresetState.h"

#include "core/state/StateMigrations.h"
#include "core/state/StateTree.h"

namespace kavamp::state
{
juce::ValueTree presetAsLoaded (const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset)
{
    if (! preset.isValid() || preset.getType() != parameters.state.getType())
        return {};

    auto state = preset.createCopy();
    ensureValue (state, "ampBoost", 0.0);
    ensurePedalSlotsInState (state);
    ensureFxModeInState (state);
    sanitiseValues (state, parameters);
    return state;
}

bool applyPresetState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset,
                       const juce::String& name)
{
    auto state = presetAsLoaded (parameters, preset);
    if (! state.isValid())
        return false;

    // The framework gives a parameter without an entry its default; a preset changes only what it
    // names, so the others go in at their current values.
    for (auto* parameter : parameters.processor.getParameters())
        if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (! entryFor (state, withId->getParameterID()).isValid())
                if (const auto* current = parameters.getRawParameterValue (withId->getParameterID()))
                    setValue (state, withId->getParameterID(), current->load());

    state.setProperty ("kavampCurrentPresetName", name, nullptr);
    parameters.replaceState (state);
    return true;
}
} // namespace kavamp::state
