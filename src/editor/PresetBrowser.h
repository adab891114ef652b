#pragma once

#include "assets/presets/PresetList.h"
#include "widgets/ZorvFigmaDropdown.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

// The arithmetic of the preset browser: the dropdown's rows, stepping through the presets, the
// save prompt's first text and recognising the preset the parameters hold.
namespace presetBrowser
{
// Dropdown identifiers.
constexpr int defaultPreset = 1;
constexpr int firstFactory = 1000;
constexpr int firstUser = 2000;

struct Listing
{
    std::vector<ZorvFigma::DropdownItem> items;
    std::map<int, juce::String> names; // identifier -> preset name, for the stars
};

// "Default", then the factory presets under "FACTORY" and the user files under "USER", each
// section with its favourites first; in favourites-only mode only favourites, and a single
// "NO FAVOURITES YET" row when there are none. `current` is the name to mark.
Listing buildListing (const FactoryPresetMap& factory, const juce::Array<juce::File>& userFiles,
                      const juce::StringArray& favourites, bool favouritesOnly, const juce::String& current);

// The entry to go to from the preset at `index` named `current`: the next or previous one,
// wrapping; the first (next) or last (previous) when the current preset is not in the list;
// -1 for an empty list.
int step (const std::vector<PresetEntry>& list, int index, const juce::String& current, bool next);

// The save prompt's first text: the letters, digits and blanks of the name, at most 23; empty for
// "Default".
juce::String initialSaveText (const juce::String& current);

// Whether the parameters hold what loading the preset gives them. The page shown is no part of
// the sound and is not compared.
bool holdsPreset (const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset);
} // namespace presetBrowser
