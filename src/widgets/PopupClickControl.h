#pragma once

#include "widgets/PopupClick.h"

#include <functional>

// A control whose popup click (right button or Control-click) calls `onPopup` instead of acting:
// the base never sees that press, so a right click never moves a knob or flips a switch.
template <typename Base> class PopupClickControl : public Base
{
public:
    using Base::Base;
    ~PopupClickControl() override = default;

    void mouseDown (const juce::MouseEvent& e) override
    {
        popupClick = isPopupClick (e);
        if (! popupClick)
            Base::mouseDown (e);
        else if (onPopup)
            onPopup();
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! popupClick)
            Base::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! popupClick)
            Base::mouseUp (e);
        popupClick = false;
    }

    std::function<void()> onPopup;

private:
    bool popupClick = false;
};
