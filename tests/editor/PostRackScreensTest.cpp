// Where the post rack's analyser panels stand: its first two screens on the rack's place, and
// nothing to place (the panels hidden) without two sound screens.
#include "editor/PostRackScreens.h"

#include <gtest/gtest.h>

#include <cmath>

using Screens = std::vector<juce::Rectangle<float>>;

TEST (PostRackScreens, PanelsStandOnTheRacksFirstTwoScreens)
{
    const juce::Rectangle<int> rack (110, 285, 1980, 800);
    const auto placed = postRackScreens::panelBounds (
        rack, { { 160.0f, 520.0f, 320.0f, 160.0f }, { 930.4f, 520.0f, 320.0f, 160.6f }, { 1.0f, 2.0f, 3.0f, 4.0f } });
    ASSERT_TRUE (placed.has_value());
    EXPECT_EQ ((*placed)[0], juce::Rectangle<int> (270, 805, 320, 160));
    EXPECT_EQ ((*placed)[1], juce::Rectangle<int> (1040, 805, 320, 161));
}

TEST (PostRackScreens, WithoutTwoSoundScreensThereIsNothingToPlace)
{
    const juce::Rectangle<float> good (10.0f, 10.0f, 100.0f, 62.0f);
    const float nan = std::nanf (""), inf = INFINITY;
    const Screens cases[] {
        {},
        { good },
        { good, { 0.0f, 0.0f, 0.0f, 62.0f } },
        { good, { 0.0f, 0.0f, 100.0f, 0.2f } },
        { { nan, 0.0f, 100.0f, 62.0f }, good },
        { good, { 0.0f, inf, 100.0f, 62.0f } },
        { good, { 1.0e9f, 0.0f, 100.0f, 62.0f } },
    };
    for (const auto& screens : cases)
        EXPECT_FALSE (postRackScreens::panelBounds ({ 0, 0, 500, 500 }, screens).has_value()) << screens.size();
}
