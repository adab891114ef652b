/*
 * Builds the two head pictures once and draws the chosen one clipped to the head's outline. The
 * second bank's picture is used as loaded; the first is blended with its pink version through a
 * mask computed from the pixels of the frame.
 */
#include "widgets/KavHeadArt.h"

#include "widgets/ArtworkImages.h"
#include "widgets/KavHeadSilhouette.h"

// Green and blue must both exceed red, as the smaller lead counts: for red 100, green 115 and blue
// 109 it is 9, so the weight is (9 - 3) / 12 = 0.5.
float KavHeadArt::trimWeight (juce::Colour c) noexcept
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return juce::jlimit (0.0f, 1.0f, (float) (juce::jmin (g - r, b - r) - 3) / 12.0f);
}

juce::Path KavHeadArt::silhouette()
{
    return KavHeadSilhouette::path();
}

juce::Image KavHeadArt::prepare (bool secondBank)
{
    const auto base = ZorvRevision::image (secondBank ? "pages/KAV TOVIN ORIGINAL.png" : "pages/KAV TARN ORIGINAL.png");
    if (! base.isValid())
        return {};
    // Images share their pixels when copied by value, so the blend below needs a real copy to
    // leave the loaded picture unchanged.
    auto result = base.createCopy();
    if (secondBank)
        return result;

    const auto pink = ZorvRevision::image ("pages/KAV TARN PINK.png");
    juce::Image mask (juce::Image::ARGB, KavHeadSilhouette::width, KavHeadSilhouette::height, true,
                      juce::SoftwareImageType());
    {
        // The enclosing block ends both pixel accesses before the mask is used for drawing.
        const juce::Image::BitmapData src (base, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (mask, juce::Image::BitmapData::writeOnly);
        const auto scan = [&] (int x, int y)
        {
            if (x >= src.width || y >= src.height || x >= dst.width || y >= dst.height)
                return;
            const float weight = trimWeight (src.getPixelColour (x, y));
            if (weight > 0.0f)
                dst.setPixelColour (x, y, juce::Colours::white.withAlpha (weight));
        };
        // The frame around the head: full rows at top and bottom, the side bands between.
        for (int y = 340; y <= 1044; ++y)
        {
            // Full rows are 340 to 410 and 981 to 1044; between them each side band is 69 pixels
            // wide.
            const bool band = y < 411 || y > 980;
            for (int x = 74; x <= 1926; ++x)
                if (band || x <= 142 || x >= 1858)
                    scan (x, y);
        }
    }
    if (pink.isValid())
    {
        juce::Graphics g (result);
        g.reduceClipRegion (mask, {});
        g.drawImage (pink, result.getBounds().toFloat());
    }
    return result;
}

void KavHeadArt::paint (juce::Graphics& g, bool secondBank)
{
    static const juce::Image first = prepare (false);
    static const juce::Image second = prepare (true);
    juce::Graphics::ScopedSaveState save (g);
    const auto place =
        juce::AffineTransform::translation ((float) KavHeadSilhouette::offsetX, (float) KavHeadSilhouette::offsetY);
    // Clip and picture take the same offset, so they stay aligned.
    g.reduceClipRegion (silhouette(), place);
    g.drawImageTransformed (secondBank ? second : first, place);
}
