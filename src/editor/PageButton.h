#pragma once

#include "widgets/PopupClickControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A page or section switch of the top strip. A popup click (right button or Control-click)
// calls the popup action instead of clicking the button.
class PageButton : public PopupClickControl<juce::ImageButton>
{
public:
    ~PageButton() override = default;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Image onImage, offImage; // the older image style only
    juce::String text;
    bool selected = false;
    bool bypassed = false;
    int kind = 0;        // ZorvFigma::PageButtonKind; negative for the older image style
    int shownState = -1; // bypassed x 2 + selected as last shown; -1 forces the next refresh
};
