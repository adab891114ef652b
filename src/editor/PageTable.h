#pragma once

#include <array>

// The five pages, their section bypass and the side their slide enters from, and the tuner
// panel's drop-in.
namespace pageTable
{
enum Page
{
    pedal = 0,
    amp = 1,
    fx = 2,
    cab = 3,
    post = 4
};
constexpr int numPages = 5;

struct Entry
{
    const char* name;     // the page button's text
    const char* bypassId; // the section's bypass parameter
    bool bypassedWhenOn;  // false: the section is bypassed while the parameter is off
    int dx, dy;           // the side the new page slides in from
};

constexpr std::array<Entry, numPages> pages { {
    { "PEDAL", "pedalbypass", true, -1, 0 },
    { "AMP", "ampbypass", true, 0, -1 },
    { "FX", "fxbypass", true, 1, 0 },
    { "CAB", "irenable", false, 0, 1 },
    { "POST", "postBypass", true, 1, 0 },
} };

// The tuner panel drops from design y -180 to its resting place at 190 in this time.
constexpr double tunerDropMs = 280.0;
constexpr int tunerRestingY = 190;
// Its top, in design units, `elapsedMs` after it began to drop.
int tunerPanelTop (double elapsedMs) noexcept;
} // namespace pageTable
