#include "widgets/ArtworkImages.h"

#include "assets/ZorvAssets.h"
#include "assets/ZorvPedalArt.h"

#include <map>

namespace ZorvRevision
{
namespace
{
const juce::MemoryBlock& lookUp (const juce::String& name)
{
    if (const auto* inFile = ZorvPedalArt::find (name))
        return *inFile;
    return ZorvAssets::get ("revision/" + name);
}
} // namespace

juce::MemoryBlock artworkBytes (const juce::String& name)
{
    return lookUp (name);
}

juce::Image image (const juce::String& name)
{
    static std::map<juce::String, juce::Image> cache;
    if (const auto found = cache.find (name); found != cache.end())
        return found->second;

    const auto& bytes = lookUp (name);
    if (bytes.getSize() == 0)
        return {};
    const auto decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    if (! decoded.isValid())
        return {};
    // Redrawn once into a fixed format, so painting never converts it again.
    const auto format = name == "pages/BG ALL.png" ? juce::Image::RGB : juce::Image::ARGB;
    juce::Image result (format, decoded.getWidth(), decoded.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (result);
        g.drawImageAt (decoded, 0, 0);
    }
    cache[name] = result;
    return result;
}
} // namespace ZorvRevision
