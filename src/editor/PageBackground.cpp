/*
 * Builds the picture behind a page by drawing layers over a shared background, then scales it to
 * the window and caches it. Painting compares the view with the cached state, composes again if
 * they differ, and draws the cached picture. Board pages and the remaining pages have separate
 * caches, so switching between the two groups does not discard either picture.
 */
#include "editor/PageBackground.h"

#include "widgets/ArtworkImages.h"
#include "widgets/DesignRounding.h"
#include "widgets/KavHeadArt.h"

namespace
{
// Indexed by the cabinet number that cabinetFor returns, with the last entry for no cabinet.
const char* const cabNames[] { "CAB A.png", "CAB B.png", "CAB C.png", "NO CAB.png" };
}

PageBackground::PageBackground()
{
    background = ZorvRevision::image ("pages/BG ALL.png");
    const auto bytes = ZorvRevision::artworkBytes ("pages/origins.json");
    origins =
        juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
}

int PageBackground::cabinetFor (float irChoice, bool cabinetOn) noexcept
{
    // Choice 2 becomes cabinet 1, while choice 0 becomes -1 and falls to 3.
    const int cab = designRound::nearest (irChoice) - 1;
    return (cab < 0 || cab > 2 || ! cabinetOn) ? 3 : cab;
}

int PageBackground::keyFor (int page, int cabinet, int bank) noexcept
{
    if (page == 3)
        return cabinet;
    // The two banks get separate key ranges: cabinet 2 gives 2 in the first bank and 6 in the
    // second. An unknown bank of -1 counts as the first.
    if (page == 1)
        return cabinet + (bank > 0 ? 4 : 0);
    return -1;
}

juce::Point<int> PageBackground::originOf (const juce::String& layer) const
{
    const auto value = origins.getProperty (juce::Identifier (layer), {});
    if (const auto* xy = value.getArray(); xy != nullptr && xy->size() >= 2)
        return { (int) xy->getReference (0), (int) xy->getReference (1) };
    return {};
}

void PageBackground::drawLayer (juce::Graphics& g, const juce::String& layer) const
{
    const auto image = ZorvRevision::image ("pages/" + layer);
    if (image.isValid())
        g.drawImageAt (image, originOf (layer).x, originOf (layer).y);
}

juce::Image PageBackground::compose (int page, int cabinet, int bank) const
{
    if (page == 4)
        return background;
    // Images share their pixels when assigned, so without a real copy the layers would be drawn
    // into the background itself.
    auto result = background.createCopy();
    juce::Graphics g (result);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    if (page == 3)
        drawLayer (g, cabNames[cabinet]);
    else if (page == 1)
    {
        // The layers overlap in this order: the cabinet or feet at the bottom, then the head, then
        // the cord on top.
        drawLayer (g, cabinet == 3 ? juce::String ("GRISAL FEET.png") : juce::String ("AMP ") + cabNames[cabinet]);
        KavHeadArt::paint (g, bank > 0);
        drawLayer (g, "GRISAL CORD.png");
    }
    else if (boardLayers)
        boardLayers (g);
    return result;
}

void PageBackground::paint (juce::Graphics& g, const View& v)
{
    ++paints;
    if (! background.isValid())
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    const bool board = v.page == 0 || v.page == 2;
    auto& composite = board ? boardComposite : pageComposite;
    const int key = keyFor (v.page, v.cabinet, v.bank);
    const auto sameSize = [&v] (const juce::Image& image)
    { return image.getWidth() == v.target.getWidth() && image.getHeight() == v.target.getHeight(); };
    // The board picture is rebuilt only when it is missing or the target size changes. The page
    // and key are compared for the other pages alone.
    const bool stale =
        ! composite.isValid() || ! sameSize (composite) || (! board && (cachedPage != v.page || cachedKey != key));
    // An empty target has no size to build for, so whatever was cached is kept.
    if (stale && ! v.target.isEmpty())
    {
        auto full = compose (v.page, v.cabinet, v.bank);
        composite = sameSize (full) ? full
                                    : full.rescaled (v.target.getWidth(), v.target.getHeight(),
                                                     juce::Graphics::highResamplingQuality);
        // Board pages leave the key alone, so going from AMP to PEDAL and back at the same size
        // reuses the AMP picture.
        if (! board)
        {
            cachedPage = v.page;
            cachedKey = key;
        }
        ++builds;
    }
    g.drawImageAt (composite, v.target.getX(), v.target.getY());
}
