/*
 * Scores how well the window matches itself at each lag, writes the scores into the caller's work
 * area, then picks and refines a peak from them. The range and loudness checks run first, so the
 * quadratic scoring loop is skipped for hopeless windows. Nothing is kept between calls, and every
 * rejection returns 0.
 */
#include "pitch/PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace dunmor::pitch
{
namespace
{
// A flat top counts once, at its left edge. Both neighbours are read, so k must lie strictly
// inside the scored lags.
bool isPeak (const float* nsdf, int k) noexcept
{
    return nsdf[k] > nsdf[k - 1] && nsdf[k] >= nsdf[k + 1];
}
} // namespace

float detectPitchMpm (const float* window, int n, const PitchSearch& search, float* work, int workSize) noexcept
{
    const int end = std::min (n - 1, search.longestLag);
    const int lo = std::max (2, search.shortestLag);
    if (end < lo + 2 || end >= workSize)
        return 0.0f;

    double energy = 0.0;
    for (int j = 0; j < n; ++j)
        energy += static_cast<double> (window[j]) * window[j];
    if (std::sqrt (energy / n) < 0.003)
        return 0.0f;

    for (int k = 0; k <= end; ++k)
    {
        double m = 0.0;
        double r = 0.0;
        for (int j = 0; j < n - k; ++j)
        {
            const double a = window[j];
            const double b = window[j + k];
            m += a * a + b * b;
            r += a * b;
        }
        work[k] = m > 1e-12 ? static_cast<float> (2.0 * r / m) : 0.0f;
    }

    float keyMaximum = 0.0f;
    for (int k = lo + 1; k < end; ++k)
        if (isPeak (work, k))
            keyMaximum = std::max (keyMaximum, work[k]);
    if (keyMaximum < 0.4f)
        return 0.0f;

    // Multiples of the period score about as high: with peaks of 0.95 at lag 100 and 0.97 at lag
    // 200 the bar is 0.873, so lag 100 wins rather than the octave below.
    int period = -1;
    for (int k = lo + 1; k < end; ++k)
        if (isPeak (work, k) && work[k] >= 0.9f * keyMaximum)
        {
            period = k;
            break;
        }
    if (period < 0)
        return 0.0f;

    const float a = work[period - 1];
    const float b = work[period];
    const float c = work[period + 1];
    const float curvature = a - 2.0f * b + c;
    float tau = static_cast<float> (period);
    if (std::abs (curvature) > 1e-9f)
    {
        // Scores 0.8, 0.9 and 0.86 give -0.06 * 0.5 / -0.14, about 0.21 of a lag to the right.
        const float shift = (a - c) * 0.5f / curvature;
        if (std::abs (shift) < 1.0f)
            tau += shift;
    }

    if (tau < 1.0f)
        return 0.0f;
    return static_cast<float> (search.analysisRate / tau);
}
} // namespace dunmor::pitch
