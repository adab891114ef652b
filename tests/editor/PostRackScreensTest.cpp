// The post rack's two analyser screens from its description: where they land on the POST page,
// and the descriptions that give no two screens, which hide the panels.
#include "editor/PostRackScreens.h"

#include <gtest/gtest.h>

TEST (PostRackScreens, ScreensLandOnThePageLiftedWithTheRack)
{
    const auto placed = postRackScreens::parse (R"({ "page_bounds": [110.5, 300, 1980, 800],
        "screens": [ { "rect": [160, 520, 320, 160] }, { "rect": [930.4, 520, 320, 160.6] }, { "rect": [1, 2, 3, 4] } ] })");
    ASSERT_TRUE (placed.has_value());
    // 110.5 rounds to even, as the device rounds its page rectangle; the rack is lifted 15 units.
    EXPECT_EQ ((*placed)[0], juce::Rectangle<int> (270, 805, 320, 160));
    EXPECT_EQ ((*placed)[1], juce::Rectangle<int> (1040, 805, 320, 161));
}

TEST (PostRackScreens, WithoutTwoScreensThereIsNothingToPlace)
{
    const char* const descriptions[] {
        "",
        "{ \"page_bounds\": [0, 0, 100, 100",
        "[]",
        R"({ "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [20, 0, 10, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [ { "rect": [0, 0, 10, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [0, 0, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [0, 0, 0, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [0, "a", 5, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [1e300, 0, 5, 10] } ] })",
        R"({ "page_bounds": [0, 0, -100, 100], "screens": [ { "rect": [0, 0, 10, 10] }, { "rect": [0, 0, 5, 10] } ] })",
        R"({ "page_bounds": [0, 0, 100, 100], "screens": { "rect": [0, 0, 10, 10] } })",
    };
    for (const auto* d : descriptions)
        EXPECT_FALSE (postRackScreens::parse (d).has_value()) << d;
}
