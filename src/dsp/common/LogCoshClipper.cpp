// Four-lane values never cross a call boundary here: their calling convention does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "dsp/common/LogCoshClipper.h"

#include <algorithm>

namespace grisal::dsp
{
namespace logcosh
{
// The framework picks the clone for the processor once, when the library is loaded.
__attribute__ ((target_clones ("avx2", "default"))) void antiderivatives (const double* u, double* f, int n, double kp,
                                                                          double kn) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Double4 lanes;
        std::memcpy (&lanes, u + i, sizeof (lanes));
        const Double4 values = antiderivative (lanes, kp, kn);
        std::memcpy (f + i, &values, sizeof (values));
    }
    for (; i < n; ++i)
        f[i] = antiderivative (Double2 { u[i], u[i] }, kp, kn)[0];
}
} // namespace logcosh

void LogCoshClipper::process (float* samples, int n) noexcept
{
    // In pieces the stack holds.
    constexpr int piece = 64;
    double u[piece], f[piece];
    const double bias = static_cast<double> (storedBias);
    for (int start = 0; start < n; start += piece)
    {
        const int count = std::min (piece, n - start);
        float* run = samples + start;
        for (int i = 0; i < count; ++i)
            u[i] = static_cast<double> (run[i]) + bias;
        logcosh::antiderivatives (u, f, count, kp, kn);
        for (int i = 0; i < count; ++i)
            run[i] = quotient (u[i], f[i]);
    }
}
} // namespace grisal::dsp
