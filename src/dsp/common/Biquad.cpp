/*
 * Designs biquad coefficients from a frequency, a Q or slope and a gain in decibels. Each design
 * takes the sine and cosine of the limited angle, forms six coefficients in double precision and
 * has them divided by a0 and narrowed to float. No filter state is involved, so a running section
 * can be given new coefficients while keeping its history.
 */
#include "dsp/common/Biquad.h"

#include <complex>

namespace grisal::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;

struct Angle
{
    double cosw, sinw;
};

Angle angleOf (double frequency, double rate) noexcept
{
    // Staying below half the rate keeps the sine, and with it alpha, positive: at 48 kHz a request
    // for 30000 Hz becomes 23520 Hz. There is no lower limit, so callers must pass a frequency
    // above zero.
    const double w = twoPi * std::fmin (frequency, 0.49 * rate) / rate;
    return { std::cos (w), std::sin (w) };
}

BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    return { static_cast<float> (b0 / a0), static_cast<float> (b1 / a0), static_cast<float> (b2 / a0),
             static_cast<float> (a1 / a0), static_cast<float> (a2 / a0) };
}
} // namespace

BiquadCoefficients BiquadCoefficients::lowPass (double frequency, double q, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double alpha = sinw / (2.0 * q);
    // Numerator and denominator both sum to 2 - 2 cos w, which makes the gain at 0 Hz exactly one
    // before rounding.
    return normalised ((1.0 - cosw) / 2.0, 1.0 - cosw, (1.0 - cosw) / 2.0, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::highPass (double frequency, double q, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double alpha = sinw / (2.0 * q);
    // The numerator sums to zero, so a constant input dies away completely.
    return normalised ((1.0 + cosw) / 2.0, -(1.0 + cosw), (1.0 + cosw) / 2.0, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::bandPass (double frequency, double q, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double alpha = sinw / (2.0 * q);
    return normalised (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha);
}

BiquadCoefficients BiquadCoefficients::peaking (double frequency, double q, double gainDb, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double alpha = sinw / (2.0 * q);
    // Dividing by 40 gives the square root of the linear gain, because the centre gain is a * a: 6
    // dB gives a of about 1.413 and a peak of about 1.995.
    const double a = std::pow (10.0, gainDb / 40.0);
    return normalised (1.0 + alpha * a, -2.0 * cosw, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cosw, 1.0 - alpha / a);
}

BiquadCoefficients BiquadCoefficients::lowShelf (double frequency, double slope, double gainDb, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double a = std::pow (10.0, gainDb / 40.0);
    // A slope of 1 cancels the first term and leaves the square root of 2. The slope must not be
    // zero.
    const double alpha = sinw / 2.0 * std::sqrt ((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
    const double root = 2.0 * std::sqrt (a) * alpha;
    // The gain is a * a at 0 Hz and one at half the rate.
    return normalised (a * ((a + 1.0) - (a - 1.0) * cosw + root), 2.0 * a * ((a - 1.0) - (a + 1.0) * cosw),
                       a * ((a + 1.0) - (a - 1.0) * cosw - root), (a + 1.0) + (a - 1.0) * cosw + root,
                       -2.0 * ((a - 1.0) + (a + 1.0) * cosw), (a + 1.0) + (a - 1.0) * cosw - root);
}

BiquadCoefficients BiquadCoefficients::highShelf (double frequency, double slope, double gainDb, double rate) noexcept
{
    const auto [cosw, sinw] = angleOf (frequency, rate);
    const double a = std::pow (10.0, gainDb / 40.0);
    const double alpha = sinw / 2.0 * std::sqrt ((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
    const double root = 2.0 * std::sqrt (a) * alpha;
    // The low shelf with the sign of cos w flipped and the odd coefficients negated, which moves
    // the a * a gain to half the rate.
    return normalised (a * ((a + 1.0) + (a - 1.0) * cosw + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * cosw),
                       a * ((a + 1.0) + (a - 1.0) * cosw - root), (a + 1.0) - (a - 1.0) * cosw + root,
                       2.0 * ((a - 1.0) - (a + 1.0) * cosw), (a + 1.0) - (a - 1.0) * cosw - root);
}

double BiquadCoefficients::magnitudeAt (double frequency, double rate) const noexcept
{
    // This is the one-sample delay, hence the negative angle. The frequency is used as given,
    // without the limit of the designs.
    const auto z = std::polar (1.0, -twoPi * frequency / rate);
    const auto numerator = static_cast<double> (b0) + static_cast<double> (b1) * z + static_cast<double> (b2) * z * z;
    // The leading 1 stands for a0, already divided out.
    const auto denominator = 1.0 + static_cast<double> (a1) * z + static_cast<double> (a2) * z * z;
    return std::abs (numerator / denominator);
}
} // namespace grisal::dsp
