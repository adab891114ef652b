/*
 * Parses the built-in documents into the category map, and derives the browser's category order
 * from that map's keys.
 */
#include "assets/presets/FactoryPresets.h"

#include "assets/presets/PresetDocument.h"

namespace kavamp::factoryPresets
{
void populate (FactoryPresetMap& map)
{
    auto& list = map["Factory"];
    for (const auto& entry : detail::entries)
    {
        const auto state = presetDocument::parse (juce::String::fromUTF8 (entry.document));
        if (state.isValid())
            list.push_back ({ entry.name, state });
    }
}
} // namespace kavamp::factoryPresets

juce::StringArray getOrderedFactoryCategories (const FactoryPresetMap& map)
{
    juce::StringArray order;
    // These two names lead when present; the loop below adds the remaining keys in map order and
    // skips those already placed.
    for (const auto* first : { "Dunmor Sound", "Kolvastra Audio" })
        if (map.count (first) != 0)
            order.add (first);
    for (const auto& category : map)
        if (! order.contains (category.first))
            order.add (category.first);
    return order;
}
