#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavtest
{
// A mouse event on `target`, for calling a component's mouse handlers directly.
inline juce::MouseEvent mouseEventOn (juce::Component& target, juce::Point<float> position = {},
                                      juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &target,
             &target,
             now,
             position,
             now,
             1,
             false };
}
} // namespace kavtest
