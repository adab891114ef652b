#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZorvRevision
{
// The look of the editor's windows and popups: black menus, tooltips and call-out boxes with a
// thin light outline, dark buttons and text fields. Tooltips sit next to the component they
// describe rather than at the mouse.
class WindowLook : public juce::LookAndFeel_V4
{
public:
    WindowLook();
    ~WindowLook() override = default;

    // Menus grow with the editor: 1 at its smallest size, up to 1.5 at its largest.
    void setMenuScale (float scale) noexcept { menuScale = scale; }

    // The component whose tip is shown next (empty when none or deleted).
    void setTipAnchor (juce::Component* component) { tipAnchor = component; }

    // One layout for measuring and drawing a tip: plain design font of height 14, white,
    // at most 300 wide.
    static juce::TextLayout tooltipLayout (const juce::String& text);

    // Where a tip of the given text size goes: centred above the anchor, below it when there is
    // no room above, never closer than 2 to the parent's edges.
    static juce::Rectangle<int> tipBounds (juce::Rectangle<int> anchor, float textWidth, float textHeight,
                                           juce::Rectangle<int> parentArea);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // Menus, headers and buttons in the design face (the framework's would look its own up).
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;
    int getPopupMenuBorderSize() override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> position,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;

private:
    juce::Component::SafePointer<juce::Component> tipAnchor;
    float menuScale = 1.0f;
};
} // namespace ZorvRevision
