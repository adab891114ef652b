/*
 * Turns the first two screen rectangles into whole-number panel bounds shifted by the rack's
 * position, refusing both when either is unusable.
 */
#include "editor/PostRackScreens.h"

#include "widgets/DesignRounding.h"

#include <cmath>

namespace postRackScreens
{
std::optional<std::array<juce::Rectangle<int>, 2>> panelBounds (juce::Rectangle<int> rackPage,
                                                                const std::vector<juce::Rectangle<float>>& screens)
{
    if (screens.size() < 2)
        return std::nullopt;
    std::array<juce::Rectangle<int>, 2> placed;
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const auto& s = screens[i];
        // Checked before rounding, because converting NaN or a huge float to int is undefined.
        for (const float v : { s.getX(), s.getY(), s.getWidth(), s.getHeight() })
            if (! std::isfinite (v) || std::abs (v) > 1.0e6f)
                return std::nullopt;
        const juce::Rectangle<int> r (designRound::nearest (s.getX() + (float) rackPage.getX()),
                                      designRound::nearest (s.getY() + (float) rackPage.getY()),
                                      designRound::nearest (s.getWidth()), designRound::nearest (s.getHeight()));
        // Tested after rounding, so a screen only 0.3 units wide also counts as empty.
        if (r.isEmpty())
            return std::nullopt;
        placed[i] = r;
    }
    return placed;
}
} // namespace postRackScreens
