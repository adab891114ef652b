#pragma once

#include <juce_core/juce_core.h>

// One named rectangle of the editor's layout description, in design units.
struct DunmorGuiElement
{
    juce::String name, group, type, style;
    int x = 0, y = 0, width = 0, height = 0;
};
