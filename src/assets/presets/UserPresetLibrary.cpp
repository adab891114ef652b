/*
 * Maps preset names to files in one folder and keeps the favourites in a text file there. A file
 * name is a sanitised form of the preset name, while the exact name travels inside the saved state
 * as a property. The favourites in memory mirror their file and are reread before either setter
 * changes them. Both kinds of file are written by atomic replacement.
 */
#include "assets/presets/UserPresetLibrary.h"

#include "assets/presets/AtomicFileWrite.h"
#include "assets/presets/PresetDocument.h"

#include <algorithm>

namespace
{
const juce::String presetExtension { ".preset" };
const juce::String favouritesOnlyLine { "[favourites only]" };
const juce::Identifier presetNameProperty { "kavampCurrentPresetName" };

juce::File presetFolderIn (juce::File::SpecialLocationType location)
{
    return juce::File::getSpecialLocation (location).getChildFile ("KAVAMP").getChildFile ("Presets");
}
} // namespace

UserPresetLibrary::UserPresetLibrary() : folder (presetFolderIn (juce::File::userDocumentsDirectory)) {}

void UserPresetLibrary::ensureUserPresetDirExists()
{
    if (folder.isDirectory() || folder.createDirectory().wasOk())
        return;
    // The member itself moves, so later listings, saves and the favourites file all use the
    // temporary place for as long as this object lives.
    folder = presetFolderIn (juce::File::tempDirectory);
    folder.createDirectory();
}

juce::Array<juce::File> UserPresetLibrary::listUserPresetFiles() const
{
    if (! folder.isDirectory())
        return {};
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + presetExtension);
    // Names that differ only in case keep one order from listing to listing.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto order = a.getFileName().compareIgnoreCase (b.getFileName());
                   return order != 0 ? order < 0 : a.getFileName().compare (b.getFileName()) < 0;
               });
    return files;
}

juce::String UserPresetLibrary::sanitizePresetFileName (const juce::String& name)
{
    auto stem = name.trim();
    // With the separators replaced, the result is a single path component: " a/b: c " is trimmed
    // and becomes "a_b_ c".
    for (const auto forbidden : juce::String ("/\\:*?\"<>|"))
        stem = stem.replaceCharacter (forbidden, '_');
    // The framework reads a path that starts with "~" as one inside a home folder.
    if (stem.startsWithChar ('~'))
        stem = "_" + stem.substring (1);
    return stem.isEmpty() ? "untitled" : stem;
}

juce::File UserPresetLibrary::fileForPresetName (const juce::String& name) const
{
    // The extension is added after sanitising, so a name of two dots gives the ordinary file name
    // "...preset" and not the parent folder.
    return folder.getChildFile (sanitizePresetFileName (name) + presetExtension);
}

juce::File UserPresetLibrary::findUserPresetFile (const juce::String& name) const
{
    // The name is compared as given, without sanitising: a preset saved as "a/b" is found under
    // its stem "a_b".
    const auto files = listUserPresetFiles();
    for (const auto& file : files)
        if (file.getFileNameWithoutExtension() == name)
            return file;
    // Where case matters, a file that matches only ignoring case is another preset.
    if (! juce::File::areFileNamesCaseSensitive())
        for (const auto& file : files)
            if (file.getFileNameWithoutExtension().equalsIgnoreCase (name))
                return file;
    return {};
}

bool UserPresetLibrary::savePresetToFile (const juce::ValueTree& state, const juce::String& name,
                                          const juce::File& file)
{
    ensureUserPresetDirExists();
    // Tree handles share their data, so a deep copy is needed to keep the name property out of the
    // caller's state.
    auto named = state.createCopy();
    named.setProperty (presetNameProperty, name, nullptr);
    return kavamp::presetDocument::write (named, file);
}

bool UserPresetLibrary::removeUserPresetFile (const juce::File& file)
{
    // The framework's delete also reports success for a missing path and can remove an empty
    // folder, hence the check first.
    return file.existsAsFile() && file.deleteFile();
}

juce::File UserPresetLibrary::favouritePresetsFile() const
{
    return folder.getChildFile ("favourites.txt");
}

void UserPresetLibrary::loadFavouritePresets()
{
    // Cleared before the file is looked for, so a missing file does not leave older values
    // standing.
    favourites.clear();
    onlyFavourites = false;

    const auto file = favouritePresetsFile();
    if (! file.existsAsFile())
        return;

    juce::StringArray lines;
    // Splitting at the line feed and then dropping one carriage return accepts both line ending
    // styles. Names are not trimmed otherwise.
    lines.addTokens (file.loadFileAsString(), "\n", {});
    for (auto& line : lines)
        if (line.endsWithChar ('\r'))
            line = line.dropLastCharacters (1);

    for (const auto& line : lines)
    {
        if (! line.containsNonWhitespaceChars())
            continue;
        if (line == favouritesOnlyLine)
            onlyFavourites = true;
        else
            favourites.add (line);
    }
}

bool UserPresetLibrary::saveFavouritePresets()
{
    ensureUserPresetDirExists();
    // Works on a copy, so the marker line reaches the file without becoming a favourite name. With
    // the flag on and names A and B, the file holds three lines: marker, A, B.
    auto lines = favourites;
    if (onlyFavourites)
        lines.insert (0, favouritesOnlyLine);
    const auto text = lines.joinIntoString ("\r\n");
    return kavamp::replaceFileAtomically (favouritePresetsFile(), text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool UserPresetLibrary::setFavourite (const juce::String& name, bool on)
{
    loadFavouritePresets();
    // Removal takes out every occurrence, so duplicates in an edited file go together; adding
    // checks first and creates none.
    if (! on)
        favourites.removeString (name);
    else if (! favourites.contains (name))
        favourites.add (name);
    return saveFavouritePresets();
}

bool UserPresetLibrary::setFavouritesOnly (bool on)
{
    loadFavouritePresets();
    onlyFavourites = on;
    return saveFavouritePresets();
}
