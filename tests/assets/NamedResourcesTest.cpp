// The named-resource table and the asset streams, over the archive this build ships and over
// small archives that differ from it.
#include "TestArchives.h"

#include "assets/AssetArchive.h"
#include "assets/AssetStreams.h"
#include "assets/NamedResourceTable.h"
#include "assets/PackedBinaryData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace testarchives;

// Holds three views of the named assets against each other: the table of names and declared sizes,
// the zip archive behind it, and the input streams opened by file name. Served ties one archive to
// one table, so a test can look a name up, read the bytes through a stream and compare both with
// the archive entry under "legacy/". Some tests use the archive named by the build macro; others
// use a zip built in memory, or no archive, to pin what a lookup answers when data and table
// disagree.
const juce::File shippedArchive { KAV_TEST_ARCHIVE };

// Leaves case alone, so "CAB A.png" becomes "CAB_A_png". File names that differ only in dot, space
// or hyphen would end up with the same resource name.
juce::String resourceNameOf (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_').replaceCharacter (' ', '_').replaceCharacter ('-', '_');
}

// A table over an archive object, with the stream function over that table.
struct Served
{
    // The lambda captures this, so a Served has to stay where it was constructed. Its return type
    // is spelled out because a lambda would otherwise return a copy of the block, and the table
    // needs a reference into the archive.
    explicit Served (std::unique_ptr<AssetArchive> a)
        : archive (std::move (a)),
          table ([this] (const juce::String& path) -> const juce::MemoryBlock& { return archive->get (path); })
    {
    }

    std::unique_ptr<juce::InputStream> stream (const juce::String& assetName) const
    {
        // Handing over this table's find makes the stream read this object's archive and not the
        // module-wide table.
        return createAssetInputStream (assetName,
                                       [this] (const char* name, int& size) { return table.find (name, size); });
    }

    // Declared before the table, so it is built first and destroyed last; the table's callback
    // reads through it.
    std::unique_ptr<AssetArchive> archive;
    NamedResourceTable table;
};

// Reads from the current position to the end and leaves the stream there, which the one-byte read
// after it relies on.
juce::MemoryBlock readAll (juce::InputStream& in)
{
    juce::MemoryBlock block;
    in.readIntoMemoryBlock (block);
    return block;
}

} // namespace

TEST (NamedResources, TableListsTheEightyFiveResourcesInOrder)
{
    // The spot checks reach index 84, the last of 85 slots, so a wrong count ends the test here.
    ASSERT_EQ (BinaryData::namedResourceListSize, 85);
    const auto& table = NamedResourceTable::resources();
    const char* const spotChecks[][2] = {
        { "amp01.nmod", "amp01_nmod" },   { "bampb09.nmod", "bampb09_nmod" },
        { "CAB A.png", "CAB_A_png" },     { "CAB3.wav", "CAB3_wav" },
        { "pedal4.nmod", "pedal4_nmod" }, { "page_text_tuner.png", "page_text_tuner_png" }
    };
    // Each number pairs with the row of spotChecks at the same position: slot 37 must hold "CAB
    // A.png". A resource inserted earlier in the table shifts the later numbers.
    const int spotIndex[] = { 0, 35, 37, 45, 63, 84 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_STREQ (table[static_cast<size_t> (spotIndex[i])].fileName, spotChecks[i][0]);
        EXPECT_STREQ (table[static_cast<size_t> (spotIndex[i])].name, spotChecks[i][1]);
    }
    for (size_t i = 0; i < table.size(); ++i)
    {
        // The name must follow from the file name, and the two BinaryData lists must run parallel
        // to the table, index by index.
        EXPECT_EQ (resourceNameOf (table[i].fileName), table[i].name);
        EXPECT_STREQ (BinaryData::namedResourceList[i], table[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], table[i].fileName);
    }

    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("KAVAMP_GUI_json"), "KAVAMP_GUI.json");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("CAB_A_png"), "CAB A.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
    // The match is case-sensitive: "CAB_A_png" was found above, its lower-case spelling is not.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("cab_a_png"), nullptr);
}

// The declared sizes are those of the archive this build ships, entry by entry.
TEST (NamedResources, DeclaredSizesAreTheShippedSizes)
{
    // Opened directly, not through AssetArchive, so the expected sizes come from the zip's own
    // directory.
    juce::ZipFile zip (shippedArchive);
    ASSERT_GT (zip.getNumEntries(), 0) << shippedArchive.getFullPathName();
    Served served (AssetArchive::open (shippedArchive));
    int shipped = 0;
    for (const auto& r : NamedResourceTable::resources())
    {
        const auto* entry = zip.getEntry (juce::String ("legacy/") + r.fileName);
        // A resource without an entry must be declared with size 0.
        EXPECT_EQ (r.declaredSize, entry == nullptr ? 0 : static_cast<int> (entry->uncompressedSize)) << r.fileName;
        // No lookup should yield -1, so a find that leaves size unwritten shows up as a failure.
        int size = -1;
        const char* data = served.table.find (r.name, size);
        EXPECT_EQ (size, r.declaredSize) << r.name;
        EXPECT_EQ (data != nullptr, entry != nullptr) << r.name;
        shipped += entry != nullptr ? 1 : 0;
    }
    // The loop would accept a resource that is absent from the archive and declared as 0; the
    // count rules that out.
    EXPECT_EQ (shipped, 85); // 40 models, 3 cabinet files and the editor's images and layout
}

TEST (NamedResources, LookupRules)
{
    Served served (AssetArchive::open (shippedArchive));
    int size = -1;
    const char* amp = served.table.find ("amp01_nmod", size);
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (size, BinaryData::amp01_nmodSize);
    EXPECT_EQ (std::memcmp (amp, served.archive->get ("legacy/amp01.nmod").getData(), static_cast<size_t> (size)), 0);

    size = -1;
    const char* caption = served.table.find ("CAB_A_png", size);
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (size, static_cast<int> (served.archive->get ("legacy/CAB A.png").getSize()));

    // An unknown name gives null and size 0, whereas a known name without data keeps its declared
    // size. The cast gives the braced list a single element type, const char*, which a bare
    // nullptr would spoil.
    for (const char* name : { static_cast<const char*> (nullptr), "", "amp01.nmod", "AMP01_NMOD", "amp10_nmod" })
    {
        size = -1;
        EXPECT_EQ (served.table.find (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (NamedResources, AssetStreamsFollowTheNamingRules)
{
    Served served (AssetArchive::open (shippedArchive));
    struct Case
    {
        const char* asset;
        const char* entry; // null: no stream
    };
    // Being in the table is not enough for a stream: the png and the json are listed resources,
    // yet they must yield none.
    const Case cases[] = {
        { "amp01.nmod", "legacy/amp01.nmod" },
        { "bampb09.nmod", "legacy/bampb09.nmod" },
        { "pedal2.nmod", "legacy/pedal2.nmod" },
        { "CAB1.wav", "legacy/CAB1.wav" },
        { "CAB3.wav", "legacy/CAB3.wav" },
        { "AMP01.NMOD", nullptr }, // passes the suffix test, no such resource
        { "amp01.NMOD", nullptr },
        { "amp-01.nmod", nullptr },
        { "cab1.wav", nullptr },
        { "CAB4.wav", nullptr },
        { "CAB A.png", nullptr },
        { "KAVAMP_GUI.json", nullptr },
        { "", nullptr },
        { ".nmod", nullptr },
    };
    for (const auto& c : cases)
    {
        auto stream = served.stream (c.asset);
        if (c.entry == nullptr)
        {
            EXPECT_EQ (stream, nullptr) << c.asset;
            continue;
        }
        ASSERT_NE (stream, nullptr) << c.asset;
        const auto& block = served.archive->get (c.entry);
        EXPECT_EQ (stream->getTotalLength(), static_cast<juce::int64> (block.getSize())) << c.asset;
        EXPECT_TRUE (sameBytes (readAll (*stream), block)) << c.asset;
        char more = 0;
        // After the whole block has been read, one more byte must not come, so the stream ends
        // exactly where the entry does.
        EXPECT_EQ (stream->read (&more, 1), 0) << c.asset;
    }
}

// An archive that is not the one the table was built with: missing entries give null data with
// the declared size, empty and short entries give nothing that could be read past their end.
TEST (NamedResources, ForeignArchiveNeverLetsAReaderPastItsBytes)
{
    // The next line subtracts one; a declared size of 0 would give -1, which turns into a huge
    // size_t.
    ASSERT_GT (BinaryData::amp02_nmodSize, 10);
    juce::MemoryBlock shortModel (static_cast<size_t> (BinaryData::amp02_nmodSize - 1));
    juce::MemoryBlock longModel (static_cast<size_t> (BinaryData::amp03_nmodSize + 100));
    // The three entries are one byte short, 100 bytes too long and empty, while amp01 is left out.
    // The final true makes the stream keep its own copy, since the block from zipOf dies with this
    // statement.
    Served served (std::make_unique<AssetArchive> (std::make_unique<juce::MemoryInputStream> (
        zipOf ({ { "legacy/amp02.nmod", shortModel }, { "legacy/amp03.nmod", longModel }, { "legacy/CAB1.wav", {} } }),
        true)));

    int size = -1;
    EXPECT_EQ (served.table.find ("amp01_nmod", size), nullptr);
    EXPECT_EQ (size, BinaryData::amp01_nmodSize);
    EXPECT_EQ (served.table.find ("amp02_nmod", size), nullptr);
    EXPECT_NE (served.table.find ("amp03_nmod", size), nullptr);
    // The 100 surplus bytes stay hidden: the caller gets the declared size, not the entry's.
    EXPECT_EQ (size, BinaryData::amp03_nmodSize);

    EXPECT_EQ (served.stream ("amp01.nmod"), nullptr);
    EXPECT_EQ (served.stream ("amp02.nmod"), nullptr);
    EXPECT_EQ (served.stream ("CAB1.wav"), nullptr);
    const auto stream = served.stream ("amp03.nmod");
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->getTotalLength(), BinaryData::amp03_nmodSize);
}

TEST (NamedResources, WithoutArchiveNothingIsServed)
{
    // This program lies in no bundle: the module-wide table found no archive.
    int size = -1;
    // Size is filled in although the data is null, so callers must test the pointer and not the
    // size.
    EXPECT_EQ (BinaryData::getNamedResource ("amp01_nmod", size), nullptr);
    EXPECT_EQ (size, BinaryData::amp01_nmodSize);
    EXPECT_EQ (BinaryData::amp01_nmod, nullptr);
    for (const auto* asset : { "amp01.nmod", "bampb09.nmod", "CAB1.wav", "CAB2.wav", "CAB3.wav" })
        EXPECT_EQ (createAssetInputStream (asset), nullptr) << asset;
}
