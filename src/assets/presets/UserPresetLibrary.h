#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The user's own presets, one ".preset" file each in "KAVAMP/Presets" of their documents folder
// (or of the temporary folder when that cannot be made), and the favourites file beside them.
// Message thread only; nothing stays open between calls.
class UserPresetLibrary
{
public:
    UserPresetLibrary();

    const juce::File& presetFolder() const noexcept { return folder; }

    // Makes the folder when missing; falls back once to the temporary folder when it cannot.
    void ensureUserPresetDirExists();

    // The preset files in the folder, sorted by file name ignoring case; none when it is missing.
    juce::Array<juce::File> listUserPresetFiles() const;

    // The file stem for a preset name, always naming a file directly inside the folder.
    static juce::String sanitizePresetFileName (const juce::String& name);

    // Where a preset of this name is saved.
    juce::File fileForPresetName (const juce::String& name) const;

    // The listed file whose stem is the name; on file systems that ignore case, else the first
    // that matches ignoring case. None when there is no such file.
    juce::File findUserPresetFile (const juce::String& name) const;

    // Writes the state under the name (in its "kavampCurrentPresetName") to the file, making
    // the folder first; false when the write failed.
    bool savePresetToFile (const juce::ValueTree& state, const juce::String& name, const juce::File& file);

    // Deletes the file when it exists as a file; whether it was deleted.
    static bool removeUserPresetFile (const juce::File& file);

    juce::File favouritePresetsFile() const;

    // Reads the favourite names and the favourites-only flag from the file (none and off when
    // it is missing), and writes them back.
    void loadFavouritePresets();
    bool saveFavouritePresets();

    // Reload, change, write: another instance's change made meanwhile is kept.
    bool setFavourite (const juce::String& name, bool on);
    bool setFavouritesOnly (bool on);

    const juce::StringArray& favouriteNames() const noexcept { return favourites; }
    bool isFavourite (const juce::String& name) const { return favourites.contains (name); }
    bool favouritesOnly() const noexcept { return onlyFavourites; }

private:
    juce::File folder;
    juce::StringArray favourites;
    bool onlyFavourites = false;
};
