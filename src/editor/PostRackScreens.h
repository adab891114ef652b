#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

// Where the post rack's two analyser panels stand on the POST page: the rack's first two screens,
// offset by where the rack stands.
namespace postRackScreens
{
// The editor shows the rack this many design units above its described place.
constexpr int lift = 15;

// The two panels in design units, from the rack's page rectangle and its screens in canvas
// units; nothing when there are fewer than two screens or one is empty or not finite, so the
// panels are hidden rather than given empty or made-up places.
std::optional<std::array<juce::Rectangle<int>, 2>> panelBounds (juce::Rectangle<int> rackPage,
                                                                const std::vector<juce::Rectangle<float>>& screens);
} // namespace postRackScreens
