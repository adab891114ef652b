#pragma once

#include "editor/DunmorGuiElement.h"

#include <vector>

// The editor's layout description "KAVAMP_GUI.json" and the lookups over its elements.
namespace layoutDescription
{
// The elements of a description of `size` bytes (UTF-8, an optional byte-order mark). Anything
// that is not a JSON array of objects - missing, truncated or damaged text - gives no elements,
// or only the objects it holds.
std::vector<DunmorGuiElement> parse (const void* data, size_t size);

// The description shipped in the asset archive, read by the size the store holds.
std::vector<DunmorGuiElement> loadShipped();

// The first element whose trimmed name equals the trimmed query, ignoring case.
const DunmorGuiElement* find (const std::vector<DunmorGuiElement>& elements, const juce::String& name);
// As find, and the element's group must contain `group` (untrimmed), ignoring case.
const DunmorGuiElement* findInGroup (const std::vector<DunmorGuiElement>& elements, const juce::String& name,
                                     const juce::String& group);
// The first element whose name contains the text, ignoring case; nothing is trimmed.
const DunmorGuiElement* findNameContains (const std::vector<DunmorGuiElement>& elements, const juce::String& text);
// find, and when that finds nothing, findNameContains.
const DunmorGuiElement* findOrContaining (const std::vector<DunmorGuiElement>& elements, const juce::String& text);
} // namespace layoutDescription
