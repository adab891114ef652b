#include "dsp/common/LogCoshClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using grisal::dsp::LogCoshClipper;

// The same clipper in long double, written from its definition with the closed form of log cosh.
struct ReferenceClipper
{
    long double kp, kn, bias, x1 = 0.0L, f1 = 0.0L;

    long double antiderivative (long double u) const
    {
        const long double k = u >= 0.0L ? kp : kn;
        return std::log (std::cosh (k * u)) / (k * k);
    }

    long double process (long double v)
    {
        const long double u = v + bias;
        const long double f = antiderivative (u);
        long double c;
        if (std::fabs (u - x1) < 0.00001L)
        {
            const long double m = 0.5L * (u + x1);
            const long double k = m >= 0.0L ? kp : kn;
            c = std::tanh (k * m) / k;
        }
        else
        {
            c = (f - f1) / (u - x1);
        }
        x1 = u;
        f1 = f;
        return c;
    }
};

TEST (LogCoshClipper, LogCoshMatchesItsClosedForm)
{
    for (double z = -30.0; z <= 30.0; z += 0.0137)
    {
        const long double exact = std::log (std::cosh (static_cast<long double> (z)));
        EXPECT_NEAR (grisal::dsp::logCosh (z), static_cast<double> (exact), 1e-14 * std::max (1.0, std::abs (z))) << z;
    }
}

TEST (LogCoshClipper, SlowInputsCrossTheSeriesSeamWithoutASpike)
{
    // A slow ramp through |k u| = 0.5, where the series hands over to the closed form: the
    // anti-derivative's quotient divides any seam by steps of 2e-5.
    for (const float bias : { 0.0f, 0.03f })
    {
        LogCoshClipper clipper;
        clipper.configure (bias, 0.06f);
        ReferenceClipper reference { 1.06L, 0.967L, static_cast<long double> (bias) };
        double worst = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            const float v = 0.3f + 2e-5f * static_cast<float> (i);
            const double expected = static_cast<double> (reference.process (v));
            worst = std::max (worst, std::abs (static_cast<double> (clipper.process (v)) - expected));
        }
        EXPECT_LT (worst, 1e-6) << bias;
    }
}

TEST (LogCoshClipper, ClosedFormTailIsWithinAFewUnitsInTheLastPlace)
{
    // log1p (exp (-2a)) against long double; from a = 20 on it is 0.
    using grisal::dsp::logcosh::Double2;
    double worst = 0.0;
    for (double a = 0.5; a < 26.0; a += 0.000731)
    {
        const long double exact = std::log1p (std::exp (-2.0L * static_cast<long double> (a)));
        const double tail = grisal::dsp::logcosh::log1pExpMinusTwice (Double2 { a, a })[1];
        if (a >= 20.0)
        {
            ASSERT_EQ (tail, 0.0) << a;
            // What it leaves out is below half a unit in the last place of a - ln 2.
            ASSERT_EQ (static_cast<double> (exact) + a - 0.6931472, a - 0.6931472) << a;
            continue;
        }
        worst = std::max (worst, static_cast<double> (std::fabs ((tail - exact) / exact)));
    }
    EXPECT_LT (worst, 1.5e-15);
}

// Runs take four lanes at a time (in the processor's widest instruction set), single samples two.
TEST (LogCoshClipper, RunGivesTheSameSamplesAsOneAtATime)
{
    struct Case
    {
        float bias, asymmetry, drive;
    };
    const Case cases[] { { 0.0f, 0.0f, 0.4f }, { 0.03f, 0.06f, 6.0f }, { 0.0f, -0.392f, 150.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bias << " " << c.asymmetry << " " << c.drive);
        LogCoshClipper single, run;
        single.configure (c.bias, c.asymmetry);
        run.configure (c.bias, c.asymmetry);
        // A swing across both branches of log cosh, then a held value and silence; runs of odd
        // lengths, so that runs end between lanes.
        std::vector<float> input (1500);
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = i < 1000 ? c.drive * std::sin (0.013f * static_cast<float> (i))
                                      * std::sin (0.0021f * static_cast<float> (i))
                                : (i < 1200 ? 0.25f : 0.0f);
        std::vector<float> output = input;
        for (size_t start = 0, length = 1; start < output.size(); start += length, length = length % 97 + 2)
            run.process (output.data() + start, static_cast<int> (std::min (length, output.size() - start)));
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (output[i], single.process (input[i])) << i;
    }
}

TEST (LogCoshClipper, HeldInputSettlesOnTheSlopedTanhOfEachConfiguration)
{
    struct Case
    {
        float bias, asymmetry, input;
    };
    const Case cases[] {
        { 0.0f, 0.0f, 0.3f },    { 0.0f, 0.0f, -2.0f },   { 0.03f, 0.06f, 0.5f },
        { 0.03f, 0.06f, -0.5f }, { 0.0f, -0.392f, 1.5f }, { 0.0f, -0.392f, -1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bias << " " << c.asymmetry << " " << c.input);
        LogCoshClipper clipper;
        clipper.configure (c.bias, c.asymmetry);
        float out = 0.0f;
        for (int i = 0; i < 4; ++i)
            out = clipper.process (c.input);

        const double u = static_cast<double> (c.input) + c.bias;
        const double k = u >= 0.0 ? 1.0 + c.asymmetry : 1.0 - 0.55 * c.asymmetry;
        EXPECT_NEAR (out, std::tanh (k * u) / k, 1e-6);

        const double kp = 1.0 + c.asymmetry;
        EXPECT_NEAR (clipper.restOffset(), std::tanh (kp * c.bias) / kp, 1e-7);
    }
}

TEST (LogCoshClipper, StaysPreciseAtHighDrive)
{
    // A low E at 4x 48 kHz driven a hundred times past the knee, as the highest pedal gains do: the
    // slow swing makes successive inputs close, where a float quotient loses the most.
    constexpr double rate = 192000.0;
    LogCoshClipper clipper;
    clipper.configure (0.03f, 0.06f);
    ReferenceClipper reference { 1.06L, 0.967L, 0.03L };

    double error = 0.0, signal = 0.0;
    for (int i = 0; i < 19200; ++i)
    {
        const float v = static_cast<float> (118.0 * std::sin (2.0 * M_PI * 82.4 * i / rate));
        const double expected = static_cast<double> (reference.process (v));
        const double got = clipper.process (v);
        error += (got - expected) * (got - expected);
        signal += expected * expected;
    }
    EXPECT_LT (10.0 * std::log10 (error / signal), -120.0);
}

TEST (LogCoshClipper, OutputIsBoundedForAnyInput)
{
    LogCoshClipper clipper;
    clipper.configure (0.0f, -0.392f);
    const float inputs[] { 1e6f, -1e6f, 1e30f, -1e30f, 0.0f, 3e4f, -3e4f, 1e-30f };
    for (const float v : inputs)
    {
        const float out = clipper.process (v);
        EXPECT_TRUE (std::isfinite (out)) << v;
        EXPECT_LE (std::abs (out), 1.0f / 0.608f + 1e-4f) << v;
    }
}

TEST (LogCoshClipper, ResetForgetsTheMemoryButKeepsTheConfiguration)
{
    LogCoshClipper used, fresh;
    used.configure (0.03f, 0.06f);
    fresh.configure (0.03f, 0.06f);
    for (int i = 0; i < 100; ++i)
        used.process (std::sin (0.1f * static_cast<float> (i)) * 5.0f);
    used.reset();
    for (int i = 0; i < 50; ++i)
    {
        const float v = std::sin (0.3f * static_cast<float> (i)) * 2.0f;
        EXPECT_EQ (used.process (v), fresh.process (v)) << i;
    }
}
} // namespace
