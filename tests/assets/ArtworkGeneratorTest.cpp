// The artwork generator makes the same bytes on every run, and what it makes is complete: every
// listed entry exists, the design assets are all there, and the page icons keep the parts their
// lit variant brightens.
#include "assets/ArtworkFiles.h"

#include <gtest/gtest.h>

namespace
{
using namespace artworktest;

// One run of the generator into a temporary folder that lives as long as this object. The folders
// are default member initialisers, so they are set before the constructor body puts them on the
// command line; a test must read the files before the run goes out of scope.
struct GeneratorRun
{
    GeneratorRun()
    {
        juce::ChildProcess generator;
        const juce::StringArray command { KAV_TEST_ARTWORK_TOOL, archive.getFullPathName(), inFile.getFullPathName(),
                                          KAV_TEST_SANS_REGULAR, KAV_TEST_SANS_BOLD };
        started = generator.start (command, juce::ChildProcess::wantStdErr);
        if (started)
        {
            // Reading until the output ends comes first: it drains the pipe, so the tool cannot
            // stall on a full one, and the exit code is asked for afterwards.
            output = generator.readAllProcessOutput();
            exitCode = (int) generator.getExitCode();
        }
    }

    ~GeneratorRun() { root.deleteRecursively(); }

    // A name of its own: test runs of other build trees may share the temporary folder.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("kav-artwork-" + juce::Uuid().toDashedString());
    // Built from root, so root has to stay declared above these two.
    juce::File archive = root.getChildFile ("archive");
    juce::File inFile = root.getChildFile ("in-file");
    bool started = false;
    // Stays at -1 when the tool could not be started.
    int exitCode = -1;
    juce::String output;
};

void expectSameFiles (const juce::File& a, const juce::File& b, const juce::StringArray& names)
{
    // A failed ASSERT leaves only this helper, so the caller still goes on to the next list.
    for (const auto& name : names)
    {
        juce::MemoryBlock x, y;
        ASSERT_TRUE (a.getChildFile (name).loadFileAsData (x)) << name;
        ASSERT_TRUE (b.getChildFile (name).loadFileAsData (y)) << name;
        EXPECT_TRUE (x == y) << name << " differs between two runs";
    }
}
} // namespace

TEST (ArtworkGenerator, TwoRunsGiveTheSameBytes)
{
    GeneratorRun run;
    ASSERT_TRUE (run.started);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const char* lists[][2] { { "artwork-entries.txt", "" },
                             { "pedal-art-entries.txt", "pedal-art/" },
                             { "design-entries.txt", "design/" } };
    for (const auto& [list, folder] : lists)
    {
        // The first list lies in the archive folder, the other two in the in-file folder. Their
        // lines are relative to a subfolder, which is why "icon_cab.svg" becomes
        // "design/icon_cab.svg" before the comparison.
        const bool archive = juce::String (list) == "artwork-entries.txt";
        const auto built = (archive ? builtArtwork : builtInFile).getChildFile (list);
        const auto fresh = (archive ? run.archive : run.inFile).getChildFile (list);
        // Compared as whole text, so a changed order of entries fails as well as a missing one.
        EXPECT_EQ (built.loadFileAsString(), fresh.loadFileAsString()) << list;
        auto names = listed (fresh);
        for (auto& n : names)
            n = juce::String (folder) + n;
        expectSameFiles (archive ? builtArtwork : builtInFile, archive ? run.archive : run.inFile, names);
    }
}

TEST (ArtworkGenerator, EveryDesignAssetAndPictureIsThere)
{
    const auto design = listed (builtInFile.getChildFile ("design-entries.txt"));
    // The exact count also catches an asset that was added without updating this test.
    EXPECT_EQ (design.size(), 24);
    for (const char* icon : { "icon_cab.svg", "icon_fx_inner.svg", "icon_pedal.svg", "icon_post.svg" })
        EXPECT_TRUE (
            builtInFile.getChildFile ("design").getChildFile (icon).loadFileAsString().contains ("opacity=\"0.4\""))
            << icon;

    const auto entries = listed (builtArtwork.getChildFile ("artwork-entries.txt"));
    for (const char* entry :
         { "revision/pages/BG ALL.png", "revision/pages/KAV TARN ORIGINAL.png", "revision/pages/KAV TARN PINK.png",
           "revision/pages/KAV TOVIN ORIGINAL.png", "revision/pages/origins.json",
           "revision/common/original_gain_leds.png", "legacy/KAVAMP_GUI.json", "legacy/Knob02_129.png",
           "extras/clean/icon3_on.png", "extras/clean/cab_off.png" })
        EXPECT_TRUE (entries.contains (entry)) << entry;
    // The size of a file that does not exist is 0, so this catches missing entries as well as
    // empty ones.
    for (const auto& entry : entries)
        EXPECT_GT (builtArtwork.getChildFile (entry).getSize(), 0) << entry;
}
