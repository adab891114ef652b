// Decoding every picture at once, on several threads, keeps exactly what decoding one picture on
// its own gives: the same size and the same pixels, for every picture the module holds.
#include "widgets/ArtworkImages.h"

#include "assets/ZorvPedalArt.h"

#include <gtest/gtest.h>

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (ArtworkImages, DecodingEverythingAtOnceKeepsWhatOneByOneGives)
{
    EXPECT_GT (ZorvRevision::decodeAllImages(), 0);
    EXPECT_EQ (ZorvRevision::decodeAllImages(), 0); // all of them kept the first time
    int pictures = 0;
    for (const auto& name : ZorvPedalArt::names())
    {
        if (! name.endsWithIgnoreCase (".png"))
            continue;
        const auto bytes = ZorvRevision::artworkBytes (name);
        const auto alone = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (alone.isValid()) << name;
        EXPECT_TRUE (samePixels (ZorvRevision::image (name), alone.convertedToFormat (juce::Image::ARGB))) << name;
        ++pictures;
    }
    EXPECT_GT (pictures, 10);
}
} // namespace
