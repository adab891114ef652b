#pragma once

#include <array>

// The fixed design rectangles of the editor's chrome (design space 2200 x 1350). The page
// background is drawn around the same rectangles, so art and hit boxes cannot drift apart.
namespace chromeLayout
{
struct Box
{
    int x, y, width, height;

    constexpr int centreX() const noexcept { return x + width / 2; }
    constexpr int centreY() const noexcept { return y + height / 2; }
};

constexpr int designWidth = 2200;
constexpr int designHeight = 1350;

constexpr Box inputKnob { 42, 77, 99, 99 };
constexpr Box outputKnob { 2063, 77, 99, 99 };
constexpr Box tunerButton { 181, 78, 66, 82 };
constexpr Box gateKnob { 365, 80, 65, 65 };
constexpr Box gateToggle { 440, 91, 44, 44 };
constexpr Box transposeKnob { 589, 80, 65, 65 };
constexpr Box transposeToggle { 664, 91, 44, 44 };
constexpr Box presetPrevious { 782, 94, 35, 35 };
constexpr Box presetNext { 823, 94, 35, 35 };
constexpr Box presetField { 878, 74, 486, 77 };
constexpr Box presetSave { 1384, 95, 36, 36 };
constexpr Box presetRemove { 1435, 95, 35, 35 };
constexpr Box settingsButton { 1486, 134, 28, 28 };

// PEDAL, AMP, CAB, FX, POST from left to right.
constexpr std::array<Box, 5> pageButtons {
    { { 1521, 68, 99, 99 }, { 1624, 68, 99, 99 }, { 1728, 68, 99, 99 }, { 1831, 68, 99, 99 }, { 1934, 68, 99, 99 } }
};

// Input left, input right, output left, output right.
constexpr std::array<Box, 4> meters {
    { { 79, 310, 10, 729 }, { 94, 310, 10, 729 }, { 2100, 310, 10, 729 }, { 2115, 310, 10, 729 } }
};

constexpr Box learnButton { 47, 228, 89, 32 };
constexpr Box logoButton { 42, 1223, 129, 99 };
constexpr Box midiButton { 2073, 1221, 79, 104 };

// Children whose centre lies outside this band stay still while a page slides.
constexpr int pinnedLeft = 174;
constexpr int pinnedRight = 2032;
constexpr int pinnedTop = 200;
} // namespace chromeLayout
