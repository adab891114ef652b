/*
 * Turns an asset name into a resource name, looks it up and wraps the bytes found in a memory
 * stream.
 */
#include "assets/AssetStreams.h"

#include "assets/PackedBinaryData.h"

namespace
{
juce::String resourceNameFor (const juce::String& assetName)
{
    // Only the suffix test ignores case: "AMP01.NMOD" becomes "AMP01_NMOD", which an exact-match
    // lookup does not take for "amp01_nmod".
    if (assetName.endsWithIgnoreCase (".nmod"))
        return assetName.replaceCharacter ('.', '_').replaceCharacter ('-', '_');
    if (assetName == "CAB1.wav" || assetName == "CAB2.wav" || assetName == "CAB3.wav")
        return assetName.replaceCharacter ('.', '_');
    return {};
}
} // namespace

std::unique_ptr<juce::InputStream> createAssetInputStream (const juce::String& assetName)
{
    return createAssetInputStream (assetName, &BinaryData::getNamedResource);
}

std::unique_ptr<juce::InputStream> createAssetInputStream (const juce::String& assetName,
                                                           const ResourceLookup& lookup)
{
    const auto resourceName = resourceNameFor (assetName);
    if (resourceName.isEmpty())
        return nullptr;

    int size = 0;
    const char* data = lookup (resourceName.toRawUTF8(), size);
    // A negative size would turn huge in the cast to size_t below.
    if (data == nullptr || size <= 0)
        return nullptr;
    // The stream only borrows the bytes, so they must outlive it.
    return std::make_unique<juce::MemoryInputStream> (data, static_cast<size_t> (size), false);
}
