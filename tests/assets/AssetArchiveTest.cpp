// The archive store over small archives that the tests build, sound and damaged.
#include "TestArchives.h"

#include "assets/AssetArchive.h"
#include "assets/ModuleLocation.h"
#include "assets/ZorvAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
using namespace testarchives;

juce::MemoryBlock text (const char* s)
{
    return { s, std::strlen (s) };
}

juce::MemoryBlock noiseLike (size_t size)
{
    juce::MemoryBlock block (size);
    juce::Random random (7);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = static_cast<char> ('a' + random.nextInt (6));
    return block;
}

std::vector<Entry> sampleEntries()
{
    return { { "legacy/amp01.nmod", noiseLike (20000) },
             { "legacy/empty.txt", {} },
             { "revision/pages/BG ALL.png", text ("background") },
             { "extras/clean/icon0_on.png", noiseLike (300) } };
}

// Counts the bytes taken from the archive, to see which calls read an entry.
class CountingStream : public juce::MemoryInputStream
{
public:
    CountingStream (const juce::MemoryBlock& block, size_t& counter) : MemoryInputStream (block, true), count (counter)
    {
    }

    int read (void* dest, int numBytes) override
    {
        const int got = MemoryInputStream::read (dest, numBytes);
        count += static_cast<size_t> (juce::jmax (0, got));
        return got;
    }

private:
    size_t& count;
};

AssetArchive archiveOver (const juce::MemoryBlock& bytes)
{
    // An empty block is not copied: the framework's copy hands its null data to memcpy.
    if (bytes.isEmpty())
        return AssetArchive (std::make_unique<juce::MemoryInputStream> (nullptr, 0, false));
    return AssetArchive (std::make_unique<juce::MemoryInputStream> (bytes, true));
}
} // namespace

TEST (AssetArchive, ServesEntriesExactlyByPath)
{
    const auto entries = sampleEntries();
    auto archive = archiveOver (zipOf (entries));
    for (const auto& e : entries)
    {
        EXPECT_TRUE (archive.contains (e.path)) << e.path;
        EXPECT_TRUE (sameBytes (archive.get (e.path), e.content)) << e.path;
    }

    // Case-sensitive: a path differing only in case is another path, and it stays missing.
    for (const auto* path : { "legacy/Amp01.nmod", "Legacy/amp01.nmod", "LEGACY/AMP01.NMOD", "legacy/amp01.nmod ", "" })
    {
        EXPECT_FALSE (archive.contains (path)) << path;
        EXPECT_EQ (archive.get (path).getSize(), 0u) << path;
    }
}

TEST (AssetArchive, CachesEachEntryOnceAndKeepsBlocksInPlace)
{
    size_t bytesRead = 0;
    AssetArchive archive (std::make_unique<CountingStream> (zipOf (sampleEntries()), bytesRead));
    const size_t afterDirectory = bytesRead;

    // contains reads nothing and caches nothing: the next get still reads the entry.
    EXPECT_TRUE (archive.contains ("legacy/amp01.nmod"));
    EXPECT_EQ (bytesRead, afterDirectory);

    const auto& first = archive.get ("legacy/amp01.nmod");
    const auto* firstData = first.getData();
    const size_t afterRead = bytesRead;
    EXPECT_GT (afterRead, afterDirectory);

    // Fill the cache around it; the first block must not move.
    archive.get ("extras/clean/icon0_on.png");
    archive.get ("missing/a");
    archive.get ("missing/b");
    const size_t afterOthers = bytesRead;

    const auto& again = archive.get ("legacy/amp01.nmod");
    EXPECT_EQ (&again, &first);
    EXPECT_EQ (again.getData(), firstData);
    EXPECT_EQ (bytesRead, afterOthers);

    const auto& missing = archive.get ("missing/a");
    EXPECT_EQ (&missing, &archive.get ("missing/a"));
    EXPECT_EQ (missing.getSize(), 0u);
    EXPECT_EQ (bytesRead, afterOthers);
}

TEST (AssetArchive, MissingOrUnreadableArchiveHasNoEntries)
{
    const auto folder = juce::File::createTempFile ("assets");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& file : { folder.getChildFile ("absent.zip"), folder /* a folder, not a file */ })
    {
        auto archive = AssetArchive::open (file);
        ASSERT_NE (archive, nullptr);
        EXPECT_FALSE (archive->contains ("legacy/amp01.nmod"));
        EXPECT_EQ (archive->get ("legacy/amp01.nmod").getSize(), 0u);
    }
    AssetArchive none (nullptr);
    EXPECT_EQ (none.get ("legacy/amp01.nmod").getSize(), 0u);
    folder.deleteRecursively();
}

// A damaged archive may lose entries, but an entry is served whole or not at all, and nothing
// reads outside the bytes held (the sanitizer build watches).
TEST (AssetArchive, DamagedArchivesServeWholeEntriesOrNothing)
{
    const auto entries = sampleEntries();
    for (const int compression : { 0, 9 })
    {
        const auto sound = zipOf (entries, compression);
        std::vector<juce::MemoryBlock> damaged;

        for (const size_t cut : { size_t { 0 }, size_t { 4 }, size_t { 21 }, size_t { 22 }, sound.getSize() / 2,
                                  sound.getSize() - 23, sound.getSize() - 22, sound.getSize() - 1 })
            damaged.emplace_back (sound.getData(), cut);
        for (size_t at = 0; at < sound.getSize(); at += 97)
        {
            auto flipped = sound;
            static_cast<unsigned char*> (flipped.getData())[at] ^= 0xff;
            damaged.push_back (flipped);
        }
        damaged.push_back (noiseLike (5000));

        for (const auto& bytes : damaged)
        {
            auto archive = archiveOver (bytes);
            for (const auto& e : entries)
            {
                const auto& block = archive.get (e.path);
                EXPECT_TRUE (block.getSize() == 0 || block.getSize() == e.content.getSize())
                    << e.path << " from " << bytes.getSize() << " bytes: " << block.getSize();
            }
        }
    }
}

// A damaged entry that runs past its claimed size is refused once it does, not after it has
// been read (and inflated) whole.
TEST (AssetArchive, EntriesAreReadNoFurtherThanTheirClaim)
{
    auto bytes = zipOf ({ { "legacy/amp01.nmod", noiseLike (1 << 20) } }, 0);
    auto* data = static_cast<char*> (bytes.getData());
    const char signature[] = "PK\x01\x02";
    auto* central = std::search (data, data + bytes.getSize(), signature, signature + 4);
    ASSERT_NE (central, data + bytes.getSize());
    const auto claim = juce::ByteOrder::swapIfBigEndian (juce::uint32 { 10 });
    std::memcpy (central + 24, &claim, sizeof (claim)); // the directory's uncompressed size

    size_t taken = 0;
    AssetArchive archive (std::make_unique<CountingStream> (bytes, taken));
    EXPECT_EQ (archive.get ("legacy/amp01.nmod").getSize(), 0u);
    EXPECT_LT (taken, size_t { 100000 });
}

TEST (ZorvAssets, WithoutArchiveEverythingIsEmpty)
{
    // A test program lies in no bundle, so its store finds no archive.
    EXPECT_EQ (ZorvAssets::get ("legacy/amp01.nmod").getSize(), 0u);
    EXPECT_EQ (&ZorvAssets::get ("legacy/amp01.nmod"), &ZorvAssets::get ("legacy/amp01.nmod"));
    EXPECT_FALSE (ZorvAssets::contains ("legacy/amp01.nmod"));
    EXPECT_FALSE (ZorvAssets::isAvailable());
}

TEST (ModuleLocation, ArchiveLiesTwoFoldersAboveTheModule)
{
    const juce::File cwd ("/work/session");
    struct Case
    {
        const char* module;
        const char* archive;
    };
    const Case cases[] = {
        { "/p/KAV AMP.vst3/Contents/x86_64-linux/KAV AMP.so", "/p/KAV AMP.vst3/Contents/Resources/KAVAMP.assets.zip" },
        { "build/KAV AMP.vst3/Contents/x86_64-linux/KAV AMP.so",
          "/work/session/build/KAV AMP.vst3/Contents/Resources/KAVAMP.assets.zip" },
        { "./x.vst3/Contents/x86_64-linux/../x86_64-linux/x.so",
          "/work/session/x.vst3/Contents/Resources/KAVAMP.assets.zip" },
        { "../other/b.vst3/Contents/x86_64-linux/b.so", "/work/other/b.vst3/Contents/Resources/KAVAMP.assets.zip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ModuleLocation::archiveFor (c.module, cwd).getFullPathName(), c.archive) << c.module;
    EXPECT_EQ (ModuleLocation::archiveFor ({}, cwd), juce::File());
}
