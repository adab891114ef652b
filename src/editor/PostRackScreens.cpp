#include "editor/PostRackScreens.h"

#include "widgets/ArtworkImages.h"
#include "widgets/DesignRounding.h"

namespace postRackScreens
{
namespace
{
// An array of four finite numbers, each rounded halves to even as the device rounds its page
// rectangle; nothing otherwise.
std::optional<juce::Rectangle<int>> rectangleOf (const juce::var& v)
{
    if (! v.isArray() || v.size() != 4)
        return std::nullopt;
    std::array<int, 4> r {};
    for (int i = 0; i < 4; ++i)
    {
        const auto& item = v[i];
        if (! (item.isInt() || item.isInt64() || item.isDouble()))
            return std::nullopt;
        const double value = item;
        if (! std::isfinite (value) || std::abs (value) > 1.0e6)
            return std::nullopt;
        r[(size_t) i] = designRound::nearestEven (value);
    }
    if (r[2] <= 0 || r[3] <= 0)
        return std::nullopt;
    return juce::Rectangle<int> (r[0], r[1], r[2], r[3]);
}
} // namespace

std::optional<std::array<juce::Rectangle<int>, 2>> parse (const juce::String& json)
{
    const auto description = juce::JSON::parse (json);
    const auto page = rectangleOf (description.getProperty ("page_bounds", {}));
    const auto screens = description.getProperty ("screens", {});
    if (! page || ! screens.isArray() || screens.size() < 2)
        return std::nullopt;
    const auto origin = page->getPosition().translated (0, -lift);
    std::array<juce::Rectangle<int>, 2> placed;
    for (int i = 0; i < 2; ++i)
    {
        const auto screen = rectangleOf (screens[i].getProperty ("rect", {}));
        if (! screen)
            return std::nullopt;
        placed[(size_t) i] = screen->translated (origin.x, origin.y);
    }
    return placed;
}

std::optional<std::array<juce::Rectangle<int>, 2>> loadShipped()
{
    const auto bytes = ZorvRevision::artworkBytes ("Post_Rack/device.json");
    return parse (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
}
} // namespace postRackScreens
