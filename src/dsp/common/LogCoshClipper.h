#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace grisal::dsp
{
namespace logcosh
{
// Lanes of doubles in the compiler's vector extension. The same operations run in every lane
// and in every width, so one sample alone (in both lanes of a pair) and a run of samples, four
// or two at a time, give the same results. The functions on lanes are always inlined: their
// four-lane forms are built for two instruction sets, which pass such values differently.
using Double2 = double __attribute__ ((vector_size (16)));
using Double4 = double __attribute__ ((vector_size (32)));

template <typename Lanes> constexpr int numLanes = static_cast<int> (sizeof (Lanes) / sizeof (double));
// The lanes' bit patterns, of the same width.
template <typename Lanes> struct LaneBits;
template <> struct LaneBits<Double2>
{
    using Type = std::uint64_t __attribute__ ((vector_size (16)));
};
template <> struct LaneBits<Double4>
{
    using Type = std::uint64_t __attribute__ ((vector_size (32)));
};
template <typename Lanes> using Bits = typename LaneBits<Lanes>::Type;

template <typename Lanes> [[gnu::always_inline]] inline Bits<Lanes> bitsOf (const Lanes& value) noexcept
{
    Bits<Lanes> bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

template <typename Lanes> [[gnu::always_inline]] inline Lanes fromBits (const Bits<Lanes>& bits) noexcept
{
    Lanes value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

constexpr long double expSeries (long double x) noexcept
{
    long double term = 1.0L, sum = 1.0L;
    for (int k = 1; k < 40; ++k)
    {
        term *= x / k;
        sum += term;
    }
    return sum;
}

// 2^(j / 32), summed in long double at compile time and rounded once.
inline constexpr std::array<double, 32> twoToTheJOver32 = []
{
    std::array<double, 32> table {};
    for (int j = 0; j < 32; ++j)
        table[static_cast<std::size_t> (j)] =
            static_cast<double> (expSeries (j * 0.693147180559945309417232121458176568L / 32.0L));
    return table;
}();

// log1p (exp (-2 a)) for a >= 0.5, within a few units in the last place (other lanes give finite
// values of no use). From a = 20 on the value is below half a unit in the last place of
// a - ln 2, so 0 leaves the log cosh unchanged; a not a number gives 0 too.
template <typename Lanes> [[gnu::always_inline]] inline Lanes log1pExpMinusTwice (const Lanes& a) noexcept
{
    const auto inRange = a < 20.0;
    const Lanes x = -2.0 * (inRange ? a : Lanes {} + 20.0);

    // exp x = 2^(k / 32) e^r with |r| <= ln 2 / 64: k rounded by adding and taking away 1.5 x 2^52
    // (the sum's low bits are then k, here offset by 64 x 32 to stay positive), ln 2 / 32 split so
    // that k times its leading part is exact; e^r by its series to r^6.
    constexpr double shift = 6755399441055744.0;
    constexpr double ln2Over32High = 6.93147180369123816490e-01 / 32.0;
    constexpr double ln2Over32Low = 1.90821492927058770002e-10 / 32.0;
    const Lanes shifted = x * 46.166241308446828 + shift;
    const Lanes kd = shifted - shift;
    const Bits<Lanes> k = bitsOf (shifted) - bitsOf (Lanes {} + shift) + 2048;
    const Lanes r = (x - kd * ln2Over32High) - kd * ln2Over32Low;
    const Lanes r2 = r * r;
    const Lanes er =
        1.0 + (r + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * ((1.0 / 24.0 + r * (1.0 / 120.0)) + r2 * (1.0 / 720.0))));
    Lanes power {};
    for (int lane = 0; lane < numLanes<Lanes>; ++lane)
        power[lane] = twoToTheJOver32[static_cast<std::size_t> (k[lane] & 31)];
    const Lanes t = power * fromBits<Lanes> (((k >> 5) + (1023 - 64)) << 52) * er;

    // log1p t = 2 atanh s with s = t / (2 + t) <= 0.156: the odd series to s^19.
    const Lanes s = t / (2.0 + t);
    const Lanes s2 = s * s;
    const Lanes s4 = s2 * s2;
    const Lanes s8 = s4 * s4;
    const Lanes q = (1.0 + s2 * (1.0 / 3.0) + s4 * (1.0 / 5.0 + s2 * (1.0 / 7.0)))
                    + s8
                          * ((1.0 / 9.0 + s2 * (1.0 / 11.0) + s4 * (1.0 / 13.0 + s2 * (1.0 / 15.0)))
                             + s8 * (1.0 / 17.0 + s2 * (1.0 / 19.0)));
    return inRange ? 2.0 * s * q : Lanes {};
}

// log cosh z in each lane: its series near zero, where the closed form loses precision, and a
// form that cannot overflow elsewhere. Lanes all near zero (a quiet passage) skip the closed
// form. Both are exact to double precision at the seam |z| = 0.5 (the series' remainder there is
// 1e-14): the anti-derivative divides their difference by the input's step, so a seam of even
// 1e-7 would put spikes of up to 0.02 into a slow signal crossing it.
template <typename Lanes> [[gnu::always_inline]] inline Lanes logCosh (const Lanes& z) noexcept
{
    const Lanes a = z < 0.0 ? -z : z;
    const Lanes z2 = z * z;
    const Lanes z4 = z2 * z2;
    const Lanes z8 = z4 * z4;
    // 1/2, -1/12, 1/45, -17/2520, 31/14175, -691/935550, ... up to z^24.
    const Lanes low = (0.5 + z2 * -0.08333333333333333) + z4 * (0.022222222222222223 + z2 * -0.006746031746031746);
    const Lanes middle = (0.0021869488536155205 + z2 * -0.0007386029608251831)
                         + z4 * (0.0002565805740408915 + z2 * -9.09896491907074e-05);
    const Lanes high = (3.277930227475478e-05 + z2 * -1.1956455712177625e-05)
                       + z4 * (4.405244525877023e-06 + z2 * -1.6365968284715348e-06);
    const Lanes series = z2 * (low + z8 * (middle + z8 * high));
    const auto near = a < 0.5;
    bool allNear = true;
    for (int lane = 0; lane < numLanes<Lanes>; ++lane)
        allNear = allNear && near[lane] != 0;
    if (allNear)
        return series;
    return near ? series : log1pExpMinusTwice (a) + a - 0.6931471805599453;
}

// The clipper's anti-derivative log cosh (k u) / k^2, k = kp for u >= 0 and kn below.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes antiderivative (const Lanes& u, double kp, double kn) noexcept
{
    const Lanes k = u >= 0.0 ? Lanes {} + kp : Lanes {} + kn;
    return logCosh (k * u) / (k * k);
}

// The anti-derivative of n inputs, four at a time where the processor has the lanes for it.
void antiderivatives (const double* u, double* f, int n, double kp, double kn) noexcept;
} // namespace logcosh

inline double logCosh (double z) noexcept
{
    return logcosh::logCosh (logcosh::Double2 { z, z })[0];
}

// The soft clipper the pedals, the echo's feedback and the boost stages share: tanh with a
// slope for each sign (kp above zero, kn below) after a bias, anti-aliased by its first-order
// anti-derivative F(u) = log cosh (k u) / k^2. Bias b and asymmetry a give kp = 1 + a,
// kn = 1 - 0.55 a; b = a = 0 is the plain tanh.
//
// The difference quotient (F(u) - F1) / (u - x1) cancels almost all of its digits at high
// drive, so the memory and the division stay in double precision.
class LogCoshClipper
{
public:
    // Re-derives the slopes and the rest offset only when the pair differs from the stored one,
    // so a cleared clipper initialises itself on its first sample.
    void configure (float bias, float asymmetry) noexcept
    {
        if (bias == storedBias && asymmetry == storedAsymmetry)
            return;
        storedBias = bias;
        storedAsymmetry = asymmetry;
        kp = 1.0 + static_cast<double> (asymmetry);
        kn = 1.0 - 0.55 * static_cast<double> (asymmetry);
        offset = std::tanh (kp * static_cast<double> (bias)) / kp;
        heldMidpoint = notANumber;
    }

    // One sample: u = v + bias through the clipper. The rest offset (the output for v = 0) is
    // left in; callers that need a centred signal subtract restOffset().
    float process (float v) noexcept
    {
        const double u = static_cast<double> (v) + static_cast<double> (storedBias);
        return quotient (u, logcosh::antiderivative (logcosh::Double2 { u, u }, kp, kn)[0]);
    }

    // A run of samples in place; the same result as one at a time.
    void process (float* samples, int n) noexcept;

    float restOffset() const noexcept { return static_cast<float> (offset); }

    // Clears the anti-aliasing memory; the configuration stays.
    void reset() noexcept
    {
        x1 = 0.0;
        f1 = 0.0;
    }

private:
    static constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

    float quotient (double u, double f) noexcept
    {
        const double du = u - x1;
        const double c = std::abs (du) < 0.00001 ? closeQuotient (u) : (f - f1) / du;
        x1 = u;
        f1 = f;
        return static_cast<float> (c);
    }

    // The quotient's limit for an input next to the previous one: the clipper at the midpoint.
    // A held input (silence, a constant) asks for the same value every sample: it is kept.
    double closeQuotient (double u) noexcept
    {
        const double m = 0.5 * (u + x1);
        if (m != heldMidpoint)
        {
            const double k = m >= 0.0 ? kp : kn;
            heldMidpoint = m;
            heldQuotient = std::tanh (k * m) / k;
        }
        return heldQuotient;
    }

    float storedBias = 0.0f;
    float storedAsymmetry = 0.0f;
    double kp = 1.0;
    double kn = 1.0;
    double offset = 0.0;
    double x1 = 0.0;
    double f1 = 0.0;
    double heldMidpoint = notANumber;
    double heldQuotient = 0.0;
};
} // namespace grisal::dsp
