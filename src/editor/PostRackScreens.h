#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// Where the post rack's two analyser screens stand on the POST page, read from the rack's
// description: its page rectangle lifted as the page shows it, and each screen offset by it.
namespace postRackScreens
{
// The editor shows the rack this many design units above its described place.
constexpr int lift = 15;

// The two screens in design units; nothing when the description is not an object with a page
// rectangle and at least two screens with rectangles, so the panels are hidden rather than
// given empty or made-up places.
std::optional<std::array<juce::Rectangle<int>, 2>> parse (const juce::String& json);

// The description shipped with the artwork.
std::optional<std::array<juce::Rectangle<int>, 2>> loadShipped();
} // namespace postRackScreens
