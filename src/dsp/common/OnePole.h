#pragma once

#include "dsp/common/Biquad.h"

#include <cmath>

namespace grisal::dsp
{
// One-pole low-pass section y := y + c (x - y); its complement x - y is the matching high-pass.
struct OnePoleLowPass
{
    float c = 1.0f;
    float y = 0.0f;

    // c = 1 - exp(-2 pi f / rate), the frequency limited to 0.49 x the rate.
    static float coefficientFor (double frequency, double rate) noexcept
    {
        return static_cast<float> (1.0 - std::exp (-6.283185307179586 * std::fmin (frequency, 0.49 * rate) / rate));
    }

    void setFrequency (double frequency, double rate) noexcept { c = coefficientFor (frequency, rate); }

    float process (float x) noexcept
    {
        y = flushTiny (y + c * (x - y));
        return y;
    }

    void reset() noexcept { y = 0.0f; }
};

// DC blocker y = R y1 + x - x1.
struct DcBlocker
{
    float pole = 0.995f;
    float x1 = 0.0f, y1 = 0.0f;

    float process (float x) noexcept
    {
        const float y = flushTiny (pole * y1 + (x - x1));
        x1 = x;
        y1 = y;
        return y;
    }

    void reset() noexcept { x1 = y1 = 0.0f; }
};

// One step of a one-pole glide, value := coef (value - target) + target, snapped to the target
// within 1e-5 or as soon as a step no longer moves it: near a target the step can fall below half
// a unit in the last place of the sum before the value is within 1e-5 (for a slow glide to 1 it
// does), and the value would stall short of the target for ever.
inline float glide (float value, float target, float coef) noexcept
{
    const float next = coef * (value - target) + target;
    return next == value || std::abs (next - target) < 0.00001f ? target : next;
}

// A knob value gliding to its target: current := coef (current - target) + target with
// coef = exp(-1 / (tau rate)), snapped to the target within 1e-5.
struct OnePoleSmoother
{
    float coef = 0.0f;
    float current = 0.0f;
    float target = 0.0f;

    static float coefficientFor (double seconds, double rate) noexcept
    {
        return static_cast<float> (std::exp (-1.0 / (seconds * rate)));
    }

    void setTime (double seconds, double rate) noexcept { coef = coefficientFor (seconds, rate); }

    float next() noexcept { return current = glide (current, target, coef); }

    void snap() noexcept { current = target; }
};

// A target a glide follows, except that the first one after a reset is taken at once, so a
// freshly reset unit starts where it is asked to be.
struct FirstTargetSnaps
{
    float value = 0.0f;
    bool assigned = false;

    void assign (float newValue, OnePoleSmoother& glide) noexcept
    {
        value = newValue;
        if (! assigned)
        {
            glide.current = newValue;
            assigned = true;
        }
    }
};
} // namespace grisal::dsp
