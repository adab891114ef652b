#include "assets/AssetArchive.h"

AssetArchive::AssetArchive (std::unique_ptr<juce::InputStream> stream)
{
    if (stream != nullptr)
        zip = std::make_unique<juce::ZipFile> (stream.release(), true);
}

std::unique_ptr<AssetArchive> AssetArchive::open (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        stream.reset();
    return std::make_unique<AssetArchive> (std::move (stream));
}

const juce::MemoryBlock& AssetArchive::get (const juce::String& path)
{
    const juce::ScopedLock sl (lock);

    if (const auto cached = cache.find (path); cached != cache.end())
        return cached->second;

    auto& block = cache[path];
    if (zip != nullptr)
        if (const int index = zip->getIndexOfFileName (path, false); index >= 0)
            block = readEntry (index);
    return block;
}

bool AssetArchive::contains (const juce::String& path) const
{
    const juce::ScopedLock sl (lock);
    return zip != nullptr && zip->getIndexOfFileName (path, false) >= 0;
}

juce::StringArray AssetArchive::namesStartingWith (const juce::String& prefix) const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray names;
    if (zip != nullptr)
        for (int i = 0; i < zip->getNumEntries(); ++i)
            if (const auto* entry = zip->getEntry (i); entry != nullptr && entry->filename.startsWith (prefix))
                names.add (entry->filename);
    return names;
}

juce::MemoryBlock AssetArchive::readEntry (int index)
{
    const auto* entry = zip->getEntry (index);
    const std::unique_ptr<juce::InputStream> stream (zip->createStreamForEntry (index));
    if (entry == nullptr || stream == nullptr)
        return {};

    // Grow with what actually arrives, and no further than the directory's claim: a damaged
    // directory may claim any size, the framework's own whole-stream read would reserve that
    // claim up front, and a damaged entry may inflate to a thousand times its stored bytes.
    juce::MemoryBlock content;
    {
        juce::MemoryOutputStream out (content, false);
        char buffer[16384];
        for (;;)
        {
            const int got = stream->read (buffer, static_cast<int> (sizeof (buffer)));
            if (got <= 0)
                break;
            out.write (buffer, static_cast<size_t> (got));
            if (static_cast<juce::int64> (out.getDataSize()) > entry->uncompressedSize)
                return {};
        }
    }

    // A truncated or corrupt entry stops early or runs long; half an entry is no entry.
    if (static_cast<juce::int64> (content.getSize()) != entry->uncompressedSize)
        return {};
    return content;
}
