#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <map>
#include <vector>

// One preset of a category: its name and its parameter state.
struct FactoryPreset
{
    juce::String name;
    juce::ValueTree state;
};

// Category name to its presets in the order they were added; categories in ordinal order.
using FactoryPresetMap = std::map<juce::String, std::vector<FactoryPreset>>;

namespace kavamp::factoryPresets
{
namespace detail
{
struct Entry
{
    const char* name;
    const char* document; // the preset's state as XML, UTF-8
};

// Generated at build time from the parameter layout: every parameter, sorted by ID.
extern const std::array<Entry, 8> entries;
} // namespace detail

// Appends the built-in presets to the "Factory" category; a document that does not parse as a
// parameter state is left out.
void populate (FactoryPresetMap& map);
} // namespace kavamp::factoryPresets

// The map's categories in the order the browser shows and steps through them.
juce::StringArray getOrderedFactoryCategories (const FactoryPresetMap& map);
