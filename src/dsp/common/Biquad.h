#pragma once

#include <cmath>

namespace grisal::dsp
{
// Flushes filter states too small to matter, so they never turn into denormals.
inline float flushTiny (float value) noexcept
{
    return std::abs (value) < 1e-20f ? 0.0f : value;
}

// Normalised second-order coefficients: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    // The cookbook designs; frequencies are limited to 0.49 x the rate they run at and alpha is
    // sin w / (2 q) unless a design says otherwise.
    static BiquadCoefficients lowPass (double frequency, double q, double rate) noexcept;
    static BiquadCoefficients highPass (double frequency, double q, double rate) noexcept;
    // Unit gain at the centre.
    static BiquadCoefficients bandPass (double frequency, double q, double rate) noexcept;
    static BiquadCoefficients peaking (double frequency, double q, double gainDb, double rate) noexcept;
    // Shelf slope s (1 = the steepest without overshoot).
    static BiquadCoefficients lowShelf (double frequency, double slope, double gainDb, double rate) noexcept;
    static BiquadCoefficients highShelf (double frequency, double slope, double gainDb, double rate) noexcept;

    // Magnitude of the response at a frequency, for tests and make-up computations.
    double magnitudeAt (double frequency, double rate) const noexcept;
};

inline double flushTiny (double value) noexcept
{
    return std::abs (value) < 1e-20 ? 0.0 : value;
}

// Coefficients in double precision, for circuit stages whose corners sit far below the rate they
// run at or whose gains are large.
struct DoubleBiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// One channel of a biquad in transposed direct form II, in the precision of its coefficients.
template <typename Sample, typename Coefficients> struct BiquadSection
{
    Coefficients c;
    Sample s1 = 0, s2 = 0;

    Sample process (Sample x) noexcept
    {
        const Sample y = c.b0 * x + s1;
        s1 = flushTiny (c.b1 * x - c.a1 * y + s2);
        s2 = flushTiny (c.b2 * x - c.a2 * y);
        return y;
    }

    void process (Sample* samples, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            samples[i] = process (samples[i]);
    }

    void reset() noexcept { s1 = s2 = 0; }
};

using Biquad = BiquadSection<float, BiquadCoefficients>;
using DoubleBiquad = BiquadSection<double, DoubleBiquadCoefficients>;
} // namespace grisal::dsp
