#pragma once

#include "assets/presets/FactoryPresets.h"

#include <vector>

// One entry of the list the browser steps through: a factory preset (state and category) or a
// user preset file.
struct PresetEntry
{
    juce::String name;
    bool factory = false;
    juce::File file;
    juce::ValueTree state;
    juce::String category;
};

// The factory presets in category order, then the user files in the given order.
std::vector<PresetEntry> buildCombinedPresetList (const FactoryPresetMap& map,
                                                  const juce::Array<juce::File>& userFiles);
