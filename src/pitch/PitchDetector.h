#pragma once

namespace dunmor::pitch
{
// Where the tuner looks for a period: lags in samples at the analysis rate.
struct PitchSearch
{
    double analysisRate = 48000.0;
    int shortestLag = 2;
    int longestLag = 0;
};

// The fundamental of one analysis window (oldest sample first) by the McLeod pitch method: the
// normalised square difference function over the lag range, the first of its local maxima that
// reaches 90 % of the highest one, refined by a parabola. Returns Hz, or 0 when the window is
// too short for the lags, the work area too small, the window too quiet (RMS below 0.003) or
// without a clear period (best normalised peak below 0.4).
//
// The difference function is written into `work` (workSize floats, at least longestLag + 2).
float detectPitchMpm (const float* window, int n, const PitchSearch& search, float* work, int workSize) noexcept;
} // namespace dunmor::pitch
