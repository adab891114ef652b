#include "dsp/common/HardClipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using grisal::dsp::HardClipper;

// The same clipper in long double, from its definition.
struct ReferenceClipper
{
    long double x1 = 0.0L, f1 = 0.0L;

    long double process (long double u)
    {
        const long double f = std::fabs (u) <= 1.0L ? 0.5L * u * u : std::fabs (u) - 0.5L;
        const long double c =
            std::fabs (u - x1) < 0.00001L ? std::fmax (-1.0L, std::fmin (1.0L, 0.5L * (u + x1))) : (f - f1) / (u - x1);
        x1 = u;
        f1 = f;
        return c;
    }
};

TEST (HardClipper, HeldInputSettlesOnTheClippedValue)
{
    for (const float u : { 0.0f, 0.4f, -0.7f, 1.0f, 3.0f, -250.0f })
    {
        HardClipper clipper;
        float out = 0.0f;
        for (int i = 0; i < 3; ++i)
            out = clipper.process (u);
        EXPECT_FLOAT_EQ (out, std::fmax (-1.0f, std::fmin (1.0f, u))) << u;
    }
}

// A slow tone at the oversampled rate: consecutive inputs differ by far less than the
// anti-derivative's size, and in float the quotient lost most of its digits (errors of 2e-3).
TEST (HardClipper, StaysPreciseForCloseInputs)
{
    for (const float drive : { 0.9f, 1.2f, 4.0f, 60.0f })
    {
        HardClipper clipper;
        ReferenceClipper reference;
        double worst = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            const auto u = static_cast<float> (drive * std::sin (6.283185307179586 * 20.0 * i / 384000.0) + 0.01);
            worst = std::fmax (worst, std::fabs (clipper.process (u) - static_cast<double> (reference.process (u))));
        }
        EXPECT_LT (worst, 1e-6) << drive;
    }
}
} // namespace
