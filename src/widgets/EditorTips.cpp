/*
 * Limits tooltips to components inside the editor and tells the shared look which component each
 * tip belongs to.
 */
#include "widgets/EditorTips.h"

namespace ZorvRevision
{
EditorTips::EditorTips (juce::Component& e, WindowLook& l) : juce::TooltipWindow (&e, 700), editor (e), look (l)
{
    setOpaque (false);
    setLookAndFeel (&look);
}

EditorTips::~EditorTips()
{
    // The look is only referenced, so it is detached before the base class is destroyed.
    setLookAndFeel (nullptr);
}

juce::String EditorTips::getTipFor (juce::Component& component)
{
    if (! editor.isParentOf (&component))
        return {};
    // Set before the text is returned, so the look knows the anchor when it places the tip.
    look.setTipAnchor (&component);
    return juce::TooltipWindow::getTipFor (component);
}
} // namespace ZorvRevision
