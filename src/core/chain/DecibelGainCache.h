#pragma once

#include <cmath>

// Turns a level in dB into a linear gain, converting only when the level changed.
// At or below -100 dB (and for a value that is not a number) the gain is silence.
struct DecibelGainCache
{
    float lastDb = 0.0f;
    float gain = 1.0f;
    bool valid = false;

    static float toGain (float dB) noexcept { return dB > -100.0f ? std::pow (10.0f, 0.05f * dB) : 0.0f; }

    float gainFor (float dB) noexcept
    {
        if (! valid || dB != lastDb)
        {
            lastDb = dB;
            gain = toGain (dB);
            valid = true;
        }
        return gain;
    }
};
