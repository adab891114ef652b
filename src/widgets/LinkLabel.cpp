/*
 * Shows a hand cursor and opens the link on the press itself; an empty link does nothing.
 */
#include "widgets/LinkLabel.h"

LinkLabel::LinkLabel (const juce::String& text, const juce::String& link) : juce::Label ({}, text), target (link)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void LinkLabel::mouseDown (const juce::MouseEvent&)
{
    if (target.isNotEmpty())
        juce::URL (target).launchInDefaultBrowser();
}
