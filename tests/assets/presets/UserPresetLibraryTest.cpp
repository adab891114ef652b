// The user preset library: its folder, file names, listing, preset files and favourites.
#include "assets/presets/UserPresetLibrary.h"
#include "assets/presets/PresetDocument.h"
#include "assets/presets/PresetFolderEnvironment.h"
#include "assets/presets/PresetList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{
using UserPresets = PresetFolderEnvironment;

// Makes the parent folder first, so a test can put a file into a preset folder nothing has created
// yet. The null line ending keeps the text as given: the favourites cases depend on "\n" and
// "\r\n" reaching the file unchanged. A failed ASSERT leaves only this helper, and the test that
// called it goes on.
void write (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

// Reads the raw content, so "\r\n" can be compared exactly. EXPECT is used because ASSERT needs a
// function that returns nothing.
juce::String bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes));
    return bytes.toString();
}

// Keeps the order of the array, so a comparison also checks how the listing was sorted.
juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

// Every file under the folder, as paths relative to it.
juce::StringArray filesUnder (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        paths.add (file.getRelativePathFrom (folder));
    // A directory search gives no fixed order. Sorting, with case respected, makes the lists
    // comparable.
    paths.sort (false);
    return paths;
}

// A tree with each shape a preset has to keep: a property on the root, a row of children and a
// child with a child of its own. The long fraction of "gate" lets a round trip notice a writer
// that shortens numbers.
juce::ValueTree sampleState()
{
    juce::ValueTree state ("PARAMS");
    state.setProperty ("customIrPath", "/somewhere/room.wav", nullptr);
    for (const auto& [id, value] :
         { std::pair { "gate", -66.60000610351562 }, std::pair { "p1On", 1.0 }, std::pair { "fx2Type", 3.0 } })
    {
        juce::ValueTree entry ("PARAM");
        entry.setProperty ("id", id, nullptr);
        entry.setProperty ("value", value, nullptr);
        state.appendChild (entry, nullptr);
    }
    juce::ValueTree mappings ("MidiMappings");
    juce::ValueTree binding ("Binding");
    binding.setProperty ("parameter", "gate", nullptr);
    binding.setProperty ("key", 257, nullptr);
    mappings.appendChild (binding, nullptr);
    state.appendChild (mappings, nullptr);
    return state;
}

// Asking for the path and listing must both work while the folder is missing, and neither may
// create it. ensureUserPresetDirExists is the step that does.
TEST_F (UserPresets, FolderIsInTheDocumentsAndMadeOnlyWhenAsked)
{
    UserPresetLibrary library;
    EXPECT_EQ (library.presetFolder(), documentsPresets());

    EXPECT_TRUE (library.listUserPresetFiles().isEmpty());
    EXPECT_FALSE (library.presetFolder().exists()) << "listing made the folder";

    library.ensureUserPresetDirExists();
    EXPECT_TRUE (documentsPresets().isDirectory());
}

TEST_F (UserPresets, FolderFollowsTheDocumentsFolderTheDesktopNames)
{
    write (home().getChildFile (".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    // JUCE takes the folder named in user-dirs.dirs only when it exists as a directory. Without
    // this line it would answer HOME/Documents.
    ASSERT_TRUE (home().getChildFile ("Papers").createDirectory().wasOk());
    EXPECT_EQ (UserPresetLibrary().presetFolder(), home().getChildFile ("Papers/KAVAMP/Presets"));
}

TEST_F (UserPresets, FallsBackToTheTemporaryFolderWhenTheDocumentsCannotHoldIt)
{
    // A plain file called Documents makes it impossible to create KAVAMP/Presets below it, which
    // forces the fallback.
    write (home().getChildFile ("Documents"), "a file where the folder should be");
    UserPresetLibrary library;
    library.ensureUserPresetDirExists();
    EXPECT_EQ (library.presetFolder(), temporary().getChildFile ("KAVAMP/Presets"));
    EXPECT_TRUE (library.presetFolder().isDirectory());

    // The favourites have to follow the folder to its new place. setFavourite writes the file at
    // once, with no separate save.
    EXPECT_TRUE (library.setFavourite ("BREAKUP", true));
    EXPECT_TRUE (temporary().getChildFile ("KAVAMP/Presets/favourites.txt").existsAsFile());
}

// The rules in the table: outer white space is trimmed, each character a file name cannot hold
// becomes one underscore, and nothing left gives "untitled". A leading "~" is replaced because
// juce::File reads it as the home folder, while "a~b" keeps its own. So "  ~/notes" is trimmed to
// "~/notes", then "~" and "/" turn into "__notes". Dots stay, as they cannot climb once the
// separators are gone.
TEST_F (UserPresets, FileNamesFromPresetNames)
{
    const struct
    {
        const char* name;
        const char* stem;
    } cases[] {
        { "Crunch", "Crunch" },
        { "  Lead Tone \t", "Lead Tone" },
        { "a/b:c?d", "a_b_c_d" },
        { "/\\:*?\"<>|", "_________" },
        { "x*y<z>w|v\"u\\t", "x_y_z_w_v_u_t" },
        { "", "untitled" },
        { "   \t ", "untitled" },
        { "~", "_" },
        { "~root", "_root" },
        { "  ~/notes", "__notes" },
        { "a~b", "a~b" },
        { "..", ".." },
        { ".", "." },
        { "../../escape", ".._.._escape" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UserPresetLibrary::sanitizePresetFileName (juce::String::fromUTF8 (c.name)), c.stem) << c.name;
}

// Takes names through the whole path, from fileForPresetName to a saved file. With the extension
// added, even ".." is an ordinary file name, "...preset", and its parent is still the preset
// folder.
TEST_F (UserPresets, NoNameWritesOutsideTheFolder)
{
    UserPresetLibrary library;
    const char* names[] { "~",      "~root",       "~/x",       "..",  ".",    "../..", "../../../../tmp/x",
                          "/etc/x", "\\..\\..\\x", "a/../../b", "   ", "..\\", "~~",    "./~" };
    for (const auto* name : names)
    {
        const auto file = library.fileForPresetName (name);
        EXPECT_EQ (file.getParentDirectory(), library.presetFolder()) << name;
        EXPECT_TRUE (library.savePresetToFile (sampleState(), name, file)) << name;
    }

    // Everything written under the throwaway home and temporary folders sits in the preset folder.
    for (const auto& path : filesUnder (root))
        EXPECT_TRUE (path.startsWith ("home/Documents/KAVAMP/Presets/")) << path;
    // The count fails if two of the names end up as one file, where the later save would replace
    // the earlier. It also requires names that begin with a dot to be listed, though Linux treats
    // such files as hidden.
    EXPECT_EQ (library.listUserPresetFiles().size(), static_cast<int> (std::size (names)))
        << namesOf (library.listUserPresetFiles()).joinIntoString (" | ");
}

TEST_F (UserPresets, ListsPresetFilesOfTheFolderIgnoringCase)
{
    // Four of these six files are expected back: notes.txt has the wrong extension, and D.preset
    // lies in a subfolder, which the listing does not enter.
    const auto folder = documentsPresets();
    for (const auto* name : { "b.preset", "A.preset", "C.preset", "notes.txt", "sub/D.preset", "a_b.preset" })
        write (folder.getChildFile (name), "<PARAMS/>");
    // A folder whose name ends in .preset is not a preset file and must be left out.
    ASSERT_TRUE (folder.getChildFile ("E.preset").createDirectory().wasOk());

    const auto names = namesOf (UserPresetLibrary().listUserPresetFiles());
    // Ignoring case by the framework's comparison, which folds to upper case: "_" sorts after letters.
    EXPECT_EQ (names, juce::StringArray ({ "A.preset", "a_b.preset", "b.preset", "C.preset" }));
}

TEST_F (UserPresets, PresetRoundTripsThroughAFile)
{
    UserPresetLibrary library;
    const auto file = library.fileForPresetName ("  My Tone ");
    EXPECT_EQ (file.getFileName(), "My Tone.preset");
    // The target already exists, so saving has to replace the old content completely. Anything
    // left of it would spoil the XML.
    write (file, "an older preset of the same name");

    const auto state = sampleState();
    ASSERT_TRUE (library.savePresetToFile (state, "My Tone", file));

    const auto text = bytesOf (file);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE (text.contains ("DOCTYPE"));

    const auto loaded = kavamp::presetDocument::read (file);
    // A ValueTree is a handle to shared data. Without createCopy, setting the name here would also
    // change state, and the check below that the caller's tree was not renamed would fail.
    auto expected = state.createCopy();
    expected.setProperty ("kavampCurrentPresetName", "My Tone", nullptr);
    EXPECT_TRUE (loaded.isEquivalentTo (expected)) << loaded.toXmlString();
    EXPECT_FALSE (state.hasProperty ("kavampCurrentPresetName")) << "the caller's tree was renamed";

    // The listing would skip a file with another extension, so the folder itself is searched for
    // leftovers.
    EXPECT_EQ (filesUnder (library.presetFolder()), juce::StringArray ({ "My Tone.preset" })) << "temporary file left";
}

TEST_F (UserPresets, AFailedWriteLeavesNothingBehind)
{
    UserPresetLibrary library;
    const auto file = library.fileForPresetName ("Busy");
    // Replacing a directory with a file fails on any account, so this does not depend on
    // permissions, which would not stop a test run as root.
    ASSERT_TRUE (file.createDirectory().wasOk()); // a folder where the file should go

    EXPECT_FALSE (library.savePresetToFile (sampleState(), "Busy", file));
    EXPECT_TRUE (file.isDirectory());
    // Only files are counted: the blocking folder may stay, but no partly written file beside it.
    EXPECT_TRUE (filesUnder (library.presetFolder()).isEmpty());
}

// An invalid tree is how read reports each failure: no content, text that is not XML, XML cut
// short, or a root of another type. The root type is compared with case, so "params" is refused
// where "PARAMS" is read.
TEST_F (UserPresets, FilesThatHoldNoPresetAreRefused)
{
    const auto folder = documentsPresets();
    const struct
    {
        const char* file;
        const char* text;
    } cases[] {
        { "empty.preset", "" },
        { "text.preset", "not a preset at all" },
        { "cut.preset", "<?xml version=\"1.0\"?>\n<PARAMS><PARAM id=\"gate\" value=\"-40\"" },
        { "other.preset", "<SETTINGS><PARAM id=\"gate\" value=\"-40\"/></SETTINGS>" },
        { "lower.preset", "<params><PARAM id=\"gate\" value=\"-40\"/></params>" },
    };
    for (const auto& c : cases)
    {
        write (folder.getChildFile (c.file), juce::String::fromUTF8 (c.text));
        EXPECT_FALSE (kavamp::presetDocument::read (folder.getChildFile (c.file)).isValid()) << c.file;
    }
    // Nested deep enough to exhaust the stack of a recursive parser: refused before parsing.
    write (folder.getChildFile ("deep.preset"),
           "<PARAMS>" + juce::String::repeatedString ("<a>", 200000) + "</PARAMS>");
    // A stack overflow here would end the whole test process instead of failing one check. The
    // 200000 tags make about 600 kB of text, so the depth is the unusual part, not the size.
    EXPECT_FALSE (kavamp::presetDocument::read (folder.getChildFile ("deep.preset")).isValid());
    // A missing file and a folder give the same invalid tree as bad content, so callers need only
    // one check.
    EXPECT_FALSE (kavamp::presetDocument::read (folder.getChildFile ("missing.preset")).isValid());
    ASSERT_TRUE (folder.getChildFile ("folder.preset").createDirectory().wasOk());
    EXPECT_FALSE (kavamp::presetDocument::read (folder.getChildFile ("folder.preset")).isValid());

    // Without a name of its own a preset still reads; the browser names it after the file.
    write (folder.getChildFile ("plain.preset"), "<PARAMS><PARAM id=\"gate\" value=\"-40\"/></PARAMS>");
    const auto plain = kavamp::presetDocument::read (folder.getChildFile ("plain.preset"));
    ASSERT_TRUE (plain.isValid());
    EXPECT_EQ (plain.getNumChildren(), 1);
}

// The two files differ only in case, so this test needs a file system that tells them apart. A
// name without a file gives an empty juce::File.
TEST_F (UserPresets, RemovalFindsTheExactNameFirst)
{
    const auto folder = documentsPresets();
    write (folder.getChildFile ("Lead.preset"), "<PARAMS/>");
    write (folder.getChildFile ("lead.preset"), "<PARAMS/>");
    UserPresetLibrary library;

    EXPECT_EQ (library.findUserPresetFile ("lead").getFileName(), "lead.preset");
    EXPECT_EQ (library.findUserPresetFile ("Lead").getFileName(), "Lead.preset");
    // Names here are case-sensitive: a file that matches only ignoring case is another preset.
    EXPECT_EQ (library.findUserPresetFile ("LEAD"), juce::File());
    EXPECT_EQ (library.findUserPresetFile ("Rhythm"), juce::File());

    EXPECT_TRUE (UserPresetLibrary::removeUserPresetFile (library.findUserPresetFile ("lead")));
    EXPECT_EQ (namesOf (library.listUserPresetFiles()), juce::StringArray ({ "Lead.preset" }));

    // juce::File::deleteFile alone would not pass these checks: it reports success for a file that
    // does not exist, and it deletes an empty folder. removeUserPresetFile has to return false in
    // both cases and leave the folder standing.
    EXPECT_FALSE (UserPresetLibrary::removeUserPresetFile (folder.getChildFile ("lead.preset")));
    ASSERT_TRUE (folder.getChildFile ("kept.preset").createDirectory().wasOk());
    EXPECT_FALSE (UserPresetLibrary::removeUserPresetFile (folder.getChildFile ("kept.preset")));
    EXPECT_TRUE (folder.getChildFile ("kept.preset").isDirectory());
}

// The file holds one name per line, and the line "[favourites only]" stands for the switch. It may
// be anywhere when read, even twice, but is written once and first. Blank lines are dropped, while
// names keep their spaces, so the marker with a space after it is just a name. Duplicates survive
// loading. Lines are written with "\r\n" between them and none after the last.
TEST_F (UserPresets, FavouritesFileReadsAndWritesItsLines)
{
    UserPresetLibrary library;
    const auto file = library.favouritePresetsFile();
    EXPECT_EQ (file, documentsPresets().getChildFile ("favourites.txt"));

    // The file does not exist yet; loading must then give an empty list and the switch off.
    library.loadFavouritePresets();
    EXPECT_TRUE (library.favouriteNames().isEmpty());
    EXPECT_FALSE (library.favouritesOnly());

    const struct
    {
        const char* text;
        std::vector<const char*> names;
        bool only;
        const char* written;
    } cases[] {
        { "BREAKUP\n\n   \n[favourites only]", { "BREAKUP" }, true, "[favourites only]\r\nBREAKUP" },
        { "BREAKUP\r\n\r\n \t \r\n[favourites only]\r\n", { "BREAKUP" }, true, "[favourites only]\r\nBREAKUP" },
        { "[favourites only]", {}, true, "[favourites only]" },
        { " BREAKUP\nSK8er\n[favourites only] \nDefault",
          { " BREAKUP", "SK8er", "[favourites only] ", "Default" },
          false,
          " BREAKUP\r\nSK8er\r\n[favourites only] \r\nDefault" },
        { "A\n[favourites only]\nB\n[favourites only]\nA",
          { "A", "B", "A" },
          true,
          "[favourites only]\r\nA\r\nB\r\nA" },
        { "", {}, false, "" },
    };
    // One library goes through all the cases, so each load must replace the names and the switch
    // instead of adding to them. The last case, an empty file after a full list, shows this best.
    for (const auto& c : cases)
    {
        write (file, c.text);
        library.loadFavouritePresets();
        EXPECT_EQ (library.favouriteNames(), juce::StringArray (c.names.data(), static_cast<int> (c.names.size())))
            << c.text;
        EXPECT_EQ (library.favouritesOnly(), c.only) << c.text;

        ASSERT_TRUE (library.saveFavouritePresets());
        EXPECT_EQ (bytesOf (file), c.written) << c.text;
    }
    EXPECT_EQ (filesUnder (library.presetFolder()), juce::StringArray ({ "favourites.txt" }));
}

TEST_F (UserPresets, FavouriteChangesKeepAnotherInstancesChanges)
{
    // Both instances load before there is a file, so each starts with an empty list. A change must
    // therefore read the file again, apply itself and write the result. Writing the list from
    // memory would lose what the other instance saved.
    UserPresetLibrary first, second;
    first.loadFavouritePresets();
    second.loadFavouritePresets();

    ASSERT_TRUE (first.setFavourite ("BREAKUP", true));
    ASSERT_TRUE (second.setFavourite ("My Tone", true)); // its list is older than the file
    EXPECT_EQ (bytesOf (first.favouritePresetsFile()), "BREAKUP\r\nMy Tone");

    ASSERT_TRUE (first.setFavouritesOnly (true));
    // The order also shows the merge: BREAKUP keeps its place before My Tone, and the switch set
    // through the first instance stays in the file.
    ASSERT_TRUE (second.setFavourite ("BREAKUP", true)); // already there: not twice
    EXPECT_EQ (bytesOf (first.favouritePresetsFile()), "[favourites only]\r\nBREAKUP\r\nMy Tone");

    // The saved file has no line ending after its last name, so the appended text must begin with
    // one. Otherwise it would make a single name, "My ToneBREAKUP".
    juce::File (first.favouritePresetsFile()).appendText ("\r\nBREAKUP", false, false, nullptr);
    ASSERT_TRUE (second.setFavourite ("BREAKUP", false)); // every occurrence goes
    EXPECT_EQ (bytesOf (first.favouritePresetsFile()), "[favourites only]\r\nMy Tone");
    // The second instance never set the switch itself; it took it over from the file while
    // changing a favourite.
    EXPECT_TRUE (second.favouritesOnly());
    EXPECT_TRUE (second.isFavourite ("My Tone"));
    EXPECT_FALSE (second.isFavourite ("my tone"));
}

TEST_F (UserPresets, CombinedListHasTheFactoryPresetsThenTheUserFiles)
{
    FactoryPresetMap map;
    kavamp::factoryPresets::populate (map);
    write (documentsPresets().getChildFile ("Zed.preset"), "<PARAMS/>");
    write (documentsPresets().getChildFile ("alpha.preset"), "<PARAMS/>");
    const auto files = UserPresetLibrary().listUserPresetFiles();

    const auto list = buildCombinedPresetList (map, files);
    // Eight factory presets and two user files. This is an ASSERT because the loops below index
    // the list up to 9.
    ASSERT_EQ (list.size(), 10u);
    for (size_t i = 0; i < 8; ++i)
    {
        // Factory presets keep the order of the entries table and are not sorted by name.
        EXPECT_EQ (list[i].name, kavamp::factoryPresets::detail::entries[i].name);
        EXPECT_TRUE (list[i].factory);
        EXPECT_EQ (list[i].category, "Factory");
        EXPECT_TRUE (list[i].state.isValid());
        EXPECT_EQ (list[i].file, juce::File());
    }
    // "alpha" comes before "Zed" because the file listing ignores case; the combined list keeps
    // that order.
    EXPECT_EQ (list[8].name, "alpha");
    EXPECT_EQ (list[9].name, "Zed");
    for (size_t i = 8; i < 10; ++i)
    {
        EXPECT_FALSE (list[i].factory);
        // User entries start at index 8, so entry 8 belongs to files[0] and entry 9 to files[1].
        // They carry a file and no state, the reverse of the factory entries, so their content
        // still has to be read when one is chosen.
        EXPECT_EQ (list[i].file, files[static_cast<int> (i - 8)]);
        EXPECT_FALSE (list[i].state.isValid());
        EXPECT_TRUE (list[i].category.isEmpty());
    }
}
} // namespace
