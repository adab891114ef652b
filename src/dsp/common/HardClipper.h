#pragma once

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
// Hard clipping at +-1, anti-aliased by its first-order anti-derivative F(u) = u^2 / 2 inside,
// |u| - 1/2 outside. As with the soft clipper, the difference quotient cancels most of its
// digits when the drive is high, so the memory and the division stay in double precision.
class HardClipper
{
public:
    float process (float input) noexcept
    {
        const double u = static_cast<double> (input);
        const double a = std::abs (u);
        const double f = a <= 1.0 ? 0.5 * u * u : a - 0.5;
        const double c = std::abs (u - x1) < 0.00001 ? std::clamp (0.5 * (u + x1), -1.0, 1.0) : (f - f1) / (u - x1);
        x1 = u;
        f1 = f;
        return static_cast<float> (c);
    }

    void reset() noexcept
    {
        x1 = 0.0;
        f1 = 0.0;
    }

private:
    double x1 = 0.0;
    double f1 = 0.0;
};
} // namespace grisal::dsp
