#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that opens its link in the system's browser when pressed.
class LinkLabel : public juce::Label
{
public:
    LinkLabel (const juce::String& text, const juce::String& link);
    ~LinkLabel() override = default;

    void mouseDown (const juce::MouseEvent&) override;

    juce::String target;
};
