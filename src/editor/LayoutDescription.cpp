/*
 * Reads a JSON array of interface elements into plain structures and finds elements in them by
 * name. Loading fetches the shipped bytes and hands them to the parser, which turns unusable input
 * into an empty list instead of an error. The lookups scan in file order and return the first
 * match or null, so the order of elements decides between duplicates.
 */
#include "editor/LayoutDescription.h"

#include "assets/PackedBinaryData.h"
#include "assets/ZorvAssets.h"

#include <limits>

namespace layoutDescription
{
namespace
{
// The variant's own conversion, except that numbers outside the int range are limited to it
// instead of overflowing.
int toInt (const juce::var& v)
{
    if (v.isDouble())
    {
        const double d = (double) v;
        // NaN is the one value unequal to itself. Limiting would not remove it, and converting it
        // to int is undefined.
        if (! (d == d))
            return 0;
        // A coordinate of 1e12 becomes 2147483647 here.
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(),
                                   d);
    }
    if (v.isInt64())
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), (juce::int64) v);
    return (int) v;
}
} // namespace

std::vector<DunmorGuiElement> parse (const void* data, size_t size)
{
    std::vector<DunmorGuiElement> elements;
    if (data == nullptr || size == 0)
        return elements;
    // The string takes its length as an int, so the size is capped before the cast. Passing the
    // length also means the data needs no terminating zero.
    auto text = juce::String::fromUTF8 (static_cast<const char*> (data),
                                        (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    // The mark survives the UTF-8 decoding as a first character, which the JSON parser would not
    // accept.
    if (text.startsWithChar ((juce::juce_wchar) 0xfeff))
        text = text.substring (1);
    const auto json = juce::JSON::parse (text);
    // The pointer is null when parsing failed or the top level is not an array, and the list then
    // stays empty.
    if (const auto* items = json.getArray())
        for (const auto& item : *items)
        {
            // Objects only: the framework's variant counts arrays as objects too.
            if (item.getDynamicObject() == nullptr)
                continue;
            DunmorGuiElement e;
            e.name = item.getProperty ("name", {}).toString().trim();
            e.group = item.getProperty ("group", {}).toString();
            e.type = item.getProperty ("type", {}).toString();
            e.style = item.getProperty ("style", {}).toString();
            // A missing coordinate or size counts as 0, and the element is still kept.
            e.x = toInt (item.getProperty ("x", 0));
            e.y = toInt (item.getProperty ("y", 0));
            e.width = toInt (item.getProperty ("width", 0));
            e.height = toInt (item.getProperty ("height", 0));
            elements.push_back (std::move (e));
        }
    return elements;
}

std::vector<DunmorGuiElement> loadShipped()
{
    // By the bytes the store holds, not by the table's declared length.
    const auto* fileName = BinaryData::getNamedResourceOriginalFilename ("KAVAMP_GUI_json");
    const auto& block = ZorvAssets::get (juce::String ("legacy/") + fileName);
    return parse (block.getData(), block.getSize());
}

// The result points into the caller's vector, so it is valid only until that vector is changed or
// destroyed. The same holds for the other lookups.
const DunmorGuiElement* find (const std::vector<DunmorGuiElement>& elements, const juce::String& name)
{
    const auto query = name.trim();
    for (const auto& e : elements)
        if (e.name.trim().equalsIgnoreCase (query))
            return &e;
    return nullptr;
}

const DunmorGuiElement* findInGroup (const std::vector<DunmorGuiElement>& elements, const juce::String& name,
                                     const juce::String& group)
{
    const auto query = name.trim();
    for (const auto& e : elements)
        if (e.name.trim().equalsIgnoreCase (query) && e.group.containsIgnoreCase (group))
            return &e;
    return nullptr;
}

const DunmorGuiElement* findNameContains (const std::vector<DunmorGuiElement>& elements, const juce::String& text)
{
    for (const auto& e : elements)
        if (e.name.containsIgnoreCase (text))
            return &e;
    return nullptr;
}

const DunmorGuiElement* findOrContaining (const std::vector<DunmorGuiElement>& elements, const juce::String& text)
{
    // The exact match goes first so that "Gain" is found even when "Input Gain" stands earlier in
    // the list.
    if (const auto* e = find (elements, text))
        return e;
    return findNameContains (elements, text);
}
} // namespace layoutDescription
