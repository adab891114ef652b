#pragma once

#include "dsp/common/Biquad.h"

#include <array>

namespace grisal::dsp
{
// An analogue filter of order N given as s-domain polynomials, discretised by the bilinear
// transform without prewarping and run in transposed direct form II in double precision.
template <int N> class Ce1CircuitFilter
{
public:
    static_assert (N >= 1);
    using Polynomial = std::array<double, N + 1>;

    // H(s) = sum num[k] s^k / sum den[k] s^k (ascending powers), at `rate`; clears the states.
    void prepare (double rate, const Polynomial& numerator, const Polynomial& denominator) noexcept
    {
        const double k = 2.0 * rate;
        const auto top = discretise (numerator, k);
        const auto bottom = discretise (denominator, k);
        for (size_t i = 0; i <= N; ++i)
        {
            b[i] = top[i] / bottom[0];
            a[i] = bottom[i] / bottom[0];
        }
        reset();
    }

    double process (double x) noexcept
    {
        const double y = b[0] * x + s[0];
        for (size_t i = 0; i + 1 < N; ++i)
            s[i] = flushTiny (s[i + 1] + b[i + 1] * x - a[i + 1] * y);
        s[N - 1] = flushTiny (b[N] * x - a[N] * y);
        return y;
    }

    void reset() noexcept { s.fill (0.0); }

    // The coefficients of z^0 .. z^-N (a[0] = 1).
    const Polynomial& numerator() const noexcept { return b; }
    const Polynomial& denominator() const noexcept { return a; }

private:
    // sum p[k] K^k (1 - z^-1)^k (1 + z^-1)^(N - k), in powers of z^-1.
    static Polynomial discretise (const Polynomial& p, double k) noexcept
    {
        Polynomial result {};
        double power = 1.0;
        for (int term = 0; term <= N; ++term, power *= k)
        {
            // (1 - z)^term (1 + z)^(N - term), built one factor at a time.
            Polynomial factor {};
            factor[0] = 1.0;
            for (int f = 0; f < N; ++f)
            {
                const double sign = f < term ? -1.0 : 1.0;
                for (int i = f + 1; i >= 1; --i)
                    factor[static_cast<size_t> (i)] += sign * factor[static_cast<size_t> (i - 1)];
            }
            for (size_t i = 0; i <= N; ++i)
                result[i] += p[static_cast<size_t> (term)] * power * factor[i];
        }
        return result;
    }

    Polynomial b {}, a {};
    std::array<double, N> s {};
};
} // namespace grisal::dsp
