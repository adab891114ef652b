#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace neural
{
class DSP;
}

// The rate every amp model runs at; the rate islands resample the host's rate to it.
constexpr double ampModelRate = 48000.0;

// One whole gain position of an amp model window: its model for the left (or only) channel and,
// when right-channel models were asked for, a second instance with its own state.
struct AmpModelSlot
{
    int position = 0;
    std::shared_ptr<neural::DSP> left;
    std::shared_ptr<neural::DSP> right;
};

// Three models for consecutive gain positions around the gain control. Shared between the
// message thread that built it and the audio thread that plays it; never changed once
// published. Consecutive windows share the model objects of the positions they have in common.
struct AmpModelWindow
{
    std::array<AmpModelSlot, 3> slots {};
    int centre = 1;
    bool bank = false;
    bool boost = false;
    std::uint64_t generation = 0;

    int variant() const noexcept { return (bank ? 1 : 0) + (boost ? 2 : 0); }
    bool hasAllRightModels() const noexcept;

    // A gain value held within the window's first and last positions.
    float limitToPositions (float gainValue) const noexcept
    {
        const auto first = static_cast<float> (slots.front().position);
        const auto last = static_cast<float> (slots.back().position);
        return gainValue < first ? first : std::min (gainValue, last);
    }
};

// A window that stopped being published, kept until the audio thread has completed a span of
// the generation that replaced it, so that its last reference goes on the message thread.
struct RetiredAmpWindow
{
    std::uint64_t generation = 0;
    std::shared_ptr<AmpModelWindow> window;
};

// The whole gain position a gain value rounds to, 1..9; a value that is not a number gives 1.
int ampWindowCenterForValue (float value) noexcept;

// The three consecutive positions of the window for a centre, always within 1..9.
std::array<int, 3> ampWindowIndicesForCenter (int centre) noexcept;

// "amp05.nmod", "ampb05.nmod", "bamp05.nmod", "bampb05.nmod".
std::string ampModelAssetName (int position, bool bank, bool boost);
