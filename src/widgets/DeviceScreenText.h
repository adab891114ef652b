#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the echo's and the chamber's character screens say, from their parameters' raw values.
namespace deviceScreen
{
struct Texts
{
    juce::String main, second;
    std::array<bool, 5> flags {}; // in display order

    bool operator== (const Texts& other) const noexcept
    {
        return main == other.main && second == other.second && flags == other.flags;
    }
    bool operator!= (const Texts& other) const noexcept { return ! (*this == other); }
};

struct EchoValues
{
    float time = 0.0f, tempo = 120.0f;
    bool sync = false, pingPong = false, modulation = false, lofi = false, stereo = false;
};

struct ChamberValues
{
    float type = 0.0f, decay = 0.0f, shimmer = 0.0f;
    bool dark = false, reverse = false, stereo = false;
};

// "446 MS"; synced also "120 BPM  1/4".
Texts echo (const EchoValues& v);
// "HALL   251 MS".
Texts chamber (const ChamberValues& v);
// One decimal only when the tempo is 0.05 or more away from a whole number.
juce::String tempoText (float bpm);
} // namespace deviceScreen
