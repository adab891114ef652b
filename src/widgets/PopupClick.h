#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The click that opens a control's menu: the right button, or the left button with Control held.
// The framework's own popup test on this platform knows only the right button.
inline bool isPopupClick (const juce::MouseEvent& e) noexcept
{
    const auto& m = e.mods;
    return m.isRightButtonDown() || (m.isLeftButtonDown() && m.isCtrlDown());
}
