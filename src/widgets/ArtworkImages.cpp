/*
 * Finds artwork by name in two archives, decodes it and keeps the result in a map for later
 * requests. `image` decodes on demand, while `decodeAllImages` fills the map in one go with
 * several threads. The map has no lock: the workers never touch it, and calls to these two
 * functions must not overlap.
 */
#include "widgets/ArtworkImages.h"

#include "assets/ZorvAssets.h"
#include "assets/ZorvPedalArt.h"

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace ZorvRevision
{
namespace
{
const juce::String archiveFolder ("revision/");

// The pedal art wins when both archives hold a name; only the second one uses the folder prefix.
const juce::MemoryBlock& lookUp (const juce::String& name)
{
    if (const auto* inFile = ZorvPedalArt::find (name))
        return *inFile;
    return ZorvAssets::get (archiveFolder + name);
}

std::map<juce::String, juce::Image>& kept()
{
    static std::map<juce::String, juce::Image> images;
    return images;
}

// Any thread: the archives lock their own reads, and the image is a software one of its own.
juce::Image decode (const juce::String& name)
{
    const auto& bytes = lookUp (name);
    if (bytes.getSize() == 0)
        return {};
    const auto decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    if (! decoded.isValid())
        return {};
    // Redrawn once into a fixed format, so painting never converts it again.
    const auto format = name == "pages/BG ALL.png" ? juce::Image::RGB : juce::Image::ARGB;
    // Cleared on creation, because a decoded picture with transparency is blended over what is
    // already there.
    juce::Image result (format, decoded.getWidth(), decoded.getHeight(), true, juce::SoftwareImageType());
    {
        // The scope ends the drawing context before the image is handed out.
        juce::Graphics g (result);
        g.drawImageAt (decoded, 0, 0);
    }
    return result;
}
} // namespace

juce::MemoryBlock artworkBytes (const juce::String& name)
{
    return lookUp (name);
}

juce::Image image (const juce::String& name)
{
    auto& images = kept();
    // Copies of a `juce::Image` share their pixels, so drawing into a returned image would change
    // the kept one.
    if (const auto found = images.find (name); found != images.end())
        return found->second;
    auto result = decode (name);
    // Failures are not remembered, so a bad name is looked up again on each request.
    if (result.isValid())
        images[name] = result;
    return result;
}

int decodeAllImages()
{
    auto names = ZorvPedalArt::names();
    // The prefix is cut so that names match the keys `image` uses; a name in both archives is
    // listed once.
    for (const auto& path : ZorvAssets::namesStartingWith (archiveFolder))
        names.addIfNotAlreadyThere (path.substring (archiveFolder.length()));

    auto& images = kept();
    std::vector<juce::String> wanted;
    for (const auto& name : names)
        if (name.endsWithIgnoreCase (".png") && images.find (name) == images.end())
            wanted.push_back (name);

    std::vector<juce::Image> decoded (wanted.size());
    std::atomic<size_t> next { 0 };
    const auto work = [&]
    {
        // The atomic counter gives each index to one thread, which writes only its own slot.
        for (size_t i = next++; i < wanted.size(); i = next++)
            decoded[i] = decode (wanted[i]);
    };
    std::vector<std::thread> workers;
    // The caller works too: 8 processors and 3 pictures give 2 helpers, and a single processor
    // gives none.
    const int helpers = juce::jlimit (0, 7, juce::SystemStats::getNumCpus() - 1);
    for (int t = 0; t < helpers && (size_t) t + 1 < wanted.size(); ++t)
        workers.emplace_back (work);
    work();
    // The workers use locals by reference, and their slots may be read only after the join.
    for (auto& worker : workers)
        worker.join();

    int kept = 0;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (decoded[i].isValid())
        {
            images[wanted[i]] = decoded[i];
            ++kept;
        }
    // Counts only pictures added by this call, not those already kept.
    return kept;
}
} // namespace ZorvRevision
