/*
 * Gives the windows, menus, buttons and tooltips a common black style with pale outlines. The
 * constructor sets the colours that JUCE's own drawing looks up, and the overrides draw the rest.
 * A tooltip takes two steps: getTooltipBounds() measures the text and places the box, then
 * drawTooltip() lays the same text out again inside it. Both go through tooltipLayout(), so the
 * measured and the drawn text wrap alike. Menu fonts follow menuScale.
 */
#include "widgets/WindowLook.h"

#include "widgets/DesignGeometry.h"
#include "widgets/DesignTypefaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace ZorvRevision
{
namespace
{
const juce::Colour outline = juce::Colours::white.withAlpha (0.68f);

// The nine colours are matched by position to the entries of JUCE's colour scheme, so their order
// matters.
juce::LookAndFeel_V4::ColourScheme windowScheme()
{
    return {
        0xff000000, 0xff171717, 0xff000000, 0xff999999, 0xffeeeeee, 0xff888888, 0xffffffff, 0xff444444, 0xffeeeeee
    };
}
} // namespace

WindowLook::WindowLook() : juce::LookAndFeel_V4 (windowScheme())
{
    using PM = juce::PopupMenu;
    using TE = juce::TextEditor;
    // These come after the base constructor has filled in the scheme's colours, and replace them
    // for the listed parts.
    setColour (PM::backgroundColourId, juce::Colours::black);
    setColour (PM::textColourId, juce::Colours::white);
    setColour (PM::headerTextColourId, juce::Colour (0xffbbbbbb));
    setColour (PM::highlightedBackgroundColourId, juce::Colour (0xff383838));
    setColour (PM::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (TE::backgroundColourId, juce::Colour (0xff121212));
    setColour (TE::textColourId, juce::Colours::white);
    setColour (TE::highlightColourId, juce::Colour (0xff555555));
    setColour (TE::highlightedTextColourId, juce::Colours::white);
    setColour (TE::outlineColourId, juce::Colour (0xff888888));
    setColour (TE::focusedOutlineColourId, juce::Colours::white);
}

juce::TextLayout WindowLook::tooltipLayout (const juce::String& text)
{
    juce::AttributedString s;
    s.append (text, DesignTypefaces::font (14.0f, false), juce::Colours::white);
    juce::TextLayout layout;
    // Text wider than 300 pixels wraps, and the layout then reports the size it really takes up.
    layout.createLayout (s, 300.0f);
    return layout;
}

juce::Rectangle<int> WindowLook::tipBounds (juce::Rectangle<int> anchor, float textWidth, float textHeight,
                                            juce::Rectangle<int> parentArea)
{
    // The box is the text size rounded up plus 9 pixels at each side and 5 above and below. Text
    // 100.2 by 17 needs 119 by 27. The box is then cut down to leave 2 pixels free at each edge of
    // the parent.
    const int fullW = (int) std::ceil (textWidth) + 18, fullH = (int) std::ceil (textHeight) + 10;
    const int w = juce::jmin (fullW, juce::jmax (parentArea.getWidth() - 4, 0));
    const int h = juce::jmin (fullH, juce::jmax (parentArea.getHeight() - 4, 0));

    // The tip goes 5 pixels above its anchor, or below if that would leave the parent. A tip 27
    // high goes to 68 for an anchor at y = 100; for one from 20 to 40 the result would be -12, so
    // it goes to 45.
    int top = anchor.getY() - fullH - 5;
    if (top < parentArea.getY() + 2)
        top = anchor.getBottom() + 5;
    // Pulls the tip back inside at the bottom. The jmax with 0 keeps the upper limit from falling
    // below the lower one when the parent is smaller than the tip.
    top = juce::jlimit (parentArea.getY() + 2,
                        parentArea.getY() + 2 + juce::jmax (parentArea.getHeight() - 4 - fullH, 0), top);

    const int left =
        juce::jlimit (parentArea.getX() + 2, parentArea.getX() + 2 + juce::jmax (parentArea.getWidth() - 4 - fullW, 0),
                      anchor.getCentreX() - w / 2);
    return { left, top, w, h };
}

void WindowLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                       bool down)
{
    const auto r = designGeometry::halfInset (button.getLocalBounds().toFloat());
    g.setColour (juce::Colour (down ? 0xff444444 : highlighted ? 0xff303030 : 0xff151515));
    g.fillRoundedRectangle (r, 4.0f);
    // Keyboard focus is tested first, so a focused button gets the full white outline; the enabled
    // state decides between the two weaker ones.
    const float alpha = button.hasKeyboardFocus (true) ? 1.0f : button.isEnabled() ? 0.58f : 0.25f;
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
}

void WindowLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 5.0f, 1.0f);
}

juce::Font WindowLook::getPopupMenuFont()
{
    return DesignTypefaces::font (17.0f * menuScale, false);
}

void WindowLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                             const juce::String& sectionName)
{
    g.setFont (DesignTypefaces::font (15.0f * menuScale, true));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + juce::roundToInt (12.0f * menuScale), area.getY(),
                      area.getWidth() - 16, (int) ((float) area.getHeight() * 0.8f), juce::Justification::bottomLeft,
                      1);
}

juce::Font WindowLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font takes 60 percent of the button's height up to 15: a button 20 high gets 12, and
    // from 25 upwards the size stays at 15.
    return DesignTypefaces::font (juce::jmin (15.0f, (float) buttonHeight * 0.6f), false);
}

juce::Component* WindowLook::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // A parent set in the options wins. Otherwise the menu opens inside the plug-in editor that
    // holds its target, and with no such editor the null result makes JUCE open it as a window of
    // its own.
    if (auto* parent = options.getParentComponent())
        return parent;
    if (auto* target = options.getTargetComponent())
        return target->findParentComponentOfClass<juce::AudioProcessorEditor>();
    return nullptr;
}

int WindowLook::getPopupMenuBorderSize()
{
    // Equal to the corner radius of the background, which keeps the items clear of the rounded
    // corners.
    return 5;
}

juce::Rectangle<int> WindowLook::getTooltipBounds (const juce::String& tipText, juce::Point<int> position,
                                                   juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (tipText);
    // A one-pixel anchor at the given position is the fallback. When tipAnchor still refers to a
    // component inside an editor, that component's whole area is used, converted to the editor's
    // coordinates, so the tip clears the control and does not depend on where the mouse is.
    juce::Rectangle<int> anchor (position.x, position.y, 1, 1);
    if (auto* component = tipAnchor.getComponent())
        if (auto* editor = component->findParentComponentOfClass<juce::AudioProcessorEditor>())
            anchor = editor->getLocalArea (component, component->getLocalBounds());
    return tipBounds (anchor, layout.getWidth(), layout.getHeight(), parentArea);
}

void WindowLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 5.0f, 1.0f);
    // The 9 and 5 pixel offsets are half of the 18 and 10 that tipBounds() adds, so the two must
    // change together. The jmax calls stop a box that was cut down from giving a negative size.
    tooltipLayout (text).draw (g,
                               { 9.0f, 5.0f, (float) juce::jmax (width - 18, 0), (float) juce::jmax (height - 10, 0) });
}

void WindowLook::drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>&,
                                            juce::ResizableWindow&)
{
    g.setColour (outline);
    g.drawRect (0, 0, w, h, 1);
}

void WindowLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int, int h,
                                             int titleSpaceX, int titleSpaceW, const juce::Image*, bool)
{
    g.setColour (juce::Colours::black);
    // Fills just the title space it is given, and centres the window's name there, shortened with
    // an ellipsis if it does not fit.
    g.fillRect (titleSpaceX, 0, titleSpaceW, h);
    g.setColour (juce::Colours::white);
    g.setFont (DesignTypefaces::font (15.0f, false));
    g.drawText (window.getName(), titleSpaceX, 0, titleSpaceW, h, juce::Justification::centred, true);
}

void WindowLook::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics& g, const juce::Path& path, juce::Image&)
{
    g.setColour (juce::Colours::black);
    g.fillPath (path);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace ZorvRevision
