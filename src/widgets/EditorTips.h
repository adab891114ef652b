#pragma once

#include "widgets/WindowLook.h"

namespace ZorvRevision
{
// The editor's tooltip window: a child of the editor, 700 ms before a tip shows, tips only for
// the editor's own components, placed by the window look next to the tipped component.
class EditorTips : public juce::TooltipWindow
{
public:
    EditorTips (juce::Component& editor, WindowLook& look);
    ~EditorTips() override;

    juce::String getTipFor (juce::Component& component) override;

private:
    juce::Component& editor;
    WindowLook& look;
};
} // namespace ZorvRevision
