/*
 * Flattens factory presets and user files into one list. User entries carry no state, only the
 * file to read it from.
 */
#include "assets/presets/PresetList.h"

std::vector<PresetEntry> buildCombinedPresetList (const FactoryPresetMap& map, const juce::Array<juce::File>& userFiles)
{
    std::vector<PresetEntry> list;
    // Copying a ValueTree shares its data, so an entry's state is the map's own tree.
    for (const auto& category : getOrderedFactoryCategories (map))
        for (const auto& preset : map.at (category))
            list.push_back ({ preset.name, true, {}, preset.state, category });
    for (const auto& file : userFiles)
        list.push_back ({ file.getFileNameWithoutExtension(), false, file, {}, {} });
    return list;
}
