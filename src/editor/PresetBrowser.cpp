/*
 * Turns presets into dropdown rows and neighbour steps, shortens a name for saving and compares a
 * preset with the live parameters. For the rows, Builder filters names and records them by
 * identifier, then each section is sorted and given its header once complete. Nothing is kept
 * between calls.
 */
#include "editor/PresetBrowser.h"

#include "core/state/PresetState.h"

#include <algorithm>

namespace presetBrowser
{
namespace
{
struct Builder
{
    // The references borrow buildListing()'s arguments, so a Builder must not outlive that call.
    const juce::StringArray& favourites;
    bool favouritesOnly;
    const juce::String& current;
    Listing listing;

    void add (int id, const juce::String& name)
    {
        // Favourites are matched by name alone, so presets sharing a name share the star. The map
        // keeps the original spelling; the row shows capitals.
        const bool favourite = favourites.contains (name);
        if (favouritesOnly && ! favourite)
            return;
        listing.names[id] = name;
        listing.items.push_back ({ id, name.toUpperCase(), name == current, favourite, true, false });
    }

    // Favourites to the top of the section that starts at `first`, then its header above it.
    void closeSection (size_t first, const char* header)
    {
        auto& items = listing.items;
        if (items.size() == first)
            return;
        // Stable, so A, B*, C, D* becomes B*, D*, A, C. The header goes in afterwards; as a
        // non-favourite it would otherwise sink below the starred rows.
        std::stable_partition (items.begin() + (std::ptrdiff_t) first, items.end(),
                               [] (const ZorvFigma::DropdownItem& i) { return i.favourite; });
        items.insert (items.begin() + (std::ptrdiff_t) first, { 0, header, false, false, false, true });
    }
};
} // namespace

Listing buildListing (const FactoryPresetMap& factory, const juce::Array<juce::File>& userFiles,
                      const juce::StringArray& favourites, bool favouritesOnly, const juce::String& current)
{
    Builder b { favourites, favouritesOnly, current, {} };
    b.add (defaultPreset, "Default");

    auto first = b.listing.items.size();
    // Identifiers advance even for presets the filter drops, so the third factory preset is 1002
    // in both modes. Factory presets must stay within 1000 to 1999 to keep clear of user
    // identifiers.
    int id = firstFactory;
    for (const auto& category : getOrderedFactoryCategories (factory))
        for (const auto& preset : factory.at (category))
            b.add (id++, preset.name);
    b.closeSection (first, "FACTORY");

    first = b.listing.items.size();
    id = firstUser;
    for (const auto& file : userFiles)
        b.add (id++, file.getFileNameWithoutExtension());
    b.closeSection (first, "USER");

    if (b.listing.items.empty())
        b.listing.items.push_back ({ 0, "NO FAVOURITES YET", false, false, false, false });
    return std::move (b.listing);
}

int step (const std::vector<PresetEntry>& list, int index, const juce::String& current, bool next)
{
    const int n = (int) list.size();
    if (n == 0)
        return -1;
    int position = -1;
    // The index counts only while its entry still has the current name, which tells duplicates
    // apart. Otherwise the first entry of that name is used.
    if (index >= 0 && index < n && list[(size_t) index].name == current)
        position = index;
    else
        for (int i = 0; i < n && position < 0; ++i)
            if (list[(size_t) i].name == current)
                position = i;
    if (position < 0)
        return next ? 0 : n - 1;
    // Adding n - 1 steps back without a negative remainder: from 0 in a list of 5, (0 + 4) % 5
    // gives 4.
    return (position + (next ? 1 : n - 1)) % n;
}

juce::String initialSaveText (const juce::String& current)
{
    if (current == "Default")
        return {};
    juce::String kept;
    // Unsuitable characters are dropped, not replaced, and do not count towards the limit: "Lead
    // #2!" becomes "Lead 2".
    for (const auto c : current)
        if (kept.length() < 23 && c < 128 && (juce::CharacterFunctions::isLetterOrDigit (c) || c == ' '))
            kept += c;
    return kept;
}

bool holdsPreset (const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& preset)
{
    const auto loaded = kavamp::state::presetAsLoaded (parameters, preset);
    int compared = 0;
    for (const auto& entry : loaded)
    {
        const auto id = entry.getProperty ("id").toString();
        auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr || id == "uiPage")
            continue;
        // As the parameter takes it: an entry without a value gives the default, values snap.
        const float given = entry.hasProperty ("value")
                                ? parameter->convertTo0to1 ((float) (double) entry.getProperty ("value"))
                                : parameter->getDefaultValue();
        // The round trip snaps the value: in a 0 to 10 range with step 1, 3.4 becomes 0.34, then
        // 3, then 0.3.
        const float expected = parameter->convertTo0to1 (parameter->convertFrom0to1 (given));
        if (std::abs (expected - parameter->getValue()) > 1.0e-5f)
            return false;
        ++compared;
    }
    // A preset with no comparable entry matches nothing, instead of matching every state.
    return compared > 0;
}
} // namespace presetBrowser
