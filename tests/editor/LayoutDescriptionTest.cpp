// The layout description: what the parser reads from good and bad text, and the three lookups.
#include "editor/LayoutDescription.h"

#include <gtest/gtest.h>

namespace
{
// Feeds text to the layout parser and checks the elements that come back, then searches them by
// name and group. The parser takes a pointer and a byte count, so the helper measures the UTF-8
// text with strlen. One sample serves most tests; it mixes good objects with odd values, a
// repeated name and items that are no objects.
std::vector<DunmorGuiElement> parse (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return layoutDescription::parse (utf8, std::strlen (utf8));
}

const char* const sample = R"([
  { "name": " cab_a ", "group": "cabinet", "x": 10, "y": 20, "width": 30, "height": 40 },
  { "name": "in", "group": "pedal knobs", "x": 1 },
  { "name": "in", "group": "amp knobs", "x": 2 },
  { "name": "amp bank switch", "x": "17", "y": 12.9, "width": -3.7, "height": true, "style": 5 },
  7, "text", [1, 2],
  { "x": 1e12, "y": -1e12 }
])";
} // namespace

TEST (LayoutDescription, ReadsObjectsInOrderAndSkipsOtherItems)
{
    const auto elements = parse (sample);
    ASSERT_EQ (elements.size(), 5u);
    // The spaces around the name are trimmed.
    EXPECT_EQ (elements[0].name, "cab_a");
    EXPECT_EQ (elements[0].group, "cabinet");
    EXPECT_EQ (elements[0].x, 10);
    EXPECT_EQ (elements[0].height, 40);
    // Numbers given as text and fractions convert as the variant converts them; a missing key is 0.
    EXPECT_EQ (elements[3].x, 17);
    // Fractions are cut towards zero, 12.9 to 12 and -3.7 to -3, and true counts as 1.
    EXPECT_EQ (elements[3].y, 12);
    EXPECT_EQ (elements[3].width, -3);
    EXPECT_EQ (elements[3].height, 1);
    EXPECT_EQ (elements[3].style, "5");
    EXPECT_EQ (elements[1].y, 0);
    // The last object is the eighth item but element 4, as the three other items take no index.
    EXPECT_EQ (elements[4].name, "");
    // A value beyond the int range stops at its nearest limit instead of wrapping.
    EXPECT_EQ (elements[4].x, std::numeric_limits<int>::max());
    EXPECT_EQ (elements[4].y, std::numeric_limits<int>::min());
}

TEST (LayoutDescription, ByteOrderMarkIsIgnored)
{
    const auto plain = parse (sample);
    const auto marked = parse (juce::String::charToString ((juce::juce_wchar) 0xfeff) + sample);
    ASSERT_EQ (marked.size(), plain.size());
    EXPECT_EQ (marked[2].group, plain[2].group);
}

// Damaged text never reads past its bytes and gives no elements, so nothing gets placed.
TEST (LayoutDescription, UnreadableTextGivesNoElements)
{
    const std::string full (sample);
    // Some of these are valid JSON, but the outermost value has to be an array.
    const char* const cases[] { "", "{ \"name\": \"in\" }", "not json", "[", "\"text\"", "42" };
    for (const char* c : cases)
        EXPECT_TRUE (parse (c).empty()) << c;
    // The last cut drops just the line break and closing bracket: five complete objects still give
    // nothing.
    for (size_t cut : { size_t (1), full.size() / 3, full.size() - 2 })
    {
        std::vector<char> truncated (full.begin(), full.begin() + (std::ptrdiff_t) cut); // no terminator
        EXPECT_TRUE (layoutDescription::parse (truncated.data(), truncated.size()).empty()) << cut;
    }
    EXPECT_TRUE (layoutDescription::parse (nullptr, 100).empty());
}

TEST (LayoutDescription, Lookups)
{
    const auto elements = parse (sample);
    using namespace layoutDescription;
    ASSERT_NE (find (elements, "CAB_A"), nullptr);
    EXPECT_EQ (find (elements, " CAB_A")->x, 10);
    // Two elements share this name; the first in the text wins.
    EXPECT_EQ (find (elements, "in")->x, 1);
    ASSERT_NE (findInGroup (elements, "in", "amp"), nullptr);
    // Part of the group name is enough: "amp" finds "amp knobs".
    EXPECT_EQ (findInGroup (elements, "in", "amp")->x, 2);
    EXPECT_EQ (findInGroup (elements, "in", "rack"), nullptr);
    // find wants the whole name, though it ignores case and outer spaces.
    EXPECT_EQ (find (elements, "bank"), nullptr);
    ASSERT_NE (findNameContains (elements, "bank"), nullptr);
    EXPECT_EQ (findNameContains (elements, "bank")->name, "amp bank switch");
    EXPECT_EQ (findOrContaining (elements, "bank")->name, "amp bank switch");
    // An exact name is accepted here too; the contains lookup serves names such as "bank".
    EXPECT_EQ (findOrContaining (elements, "in")->x, 1);
    // The contains lookup trims neither side.
    EXPECT_EQ (findNameContains (elements, " cab_a "), nullptr);
}
