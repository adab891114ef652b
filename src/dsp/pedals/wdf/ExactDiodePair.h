#pragma once

#include "dsp/pedals/wdf/WavePort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace DunmorCentaur
{
// A root of two identical diodes in antiparallel, i(v) = 2 Is sinh(v / Vt), solved exactly: with
// the port equation a = v + R i, v solves k sinh(v / Vt) + v = a (k = 2 R Is).
template <typename Child> class ExactDiodePair final : private grisal::dsp::wdf::ImpedanceListener
{
public:
    static constexpr double saturationCurrent = 1.5e-5;
    static constexpr double thermalVoltage = 0.02585;

    explicit ExactDiodePair (Child& childPort) noexcept : child (childPort)
    {
        child.connectTo (*this);
        calcImpedance();
    }
    ExactDiodePair (const ExactDiodePair&) = delete;
    ExactDiodePair& operator= (const ExactDiodePair&) = delete;

    void calcImpedance() noexcept { resistance = child.portResistance(); }

    void setIncident (double wave) noexcept { a = wave; }
    double portResistance() const noexcept { return resistance; }

    // The upward pass, the pair's reflection and the downward pass.
    void process() noexcept
    {
        rise();
        fall (reflected());
    }

    // The same in two halves, for solving several pairs side by side: the upward pass, which
    // takes the child's wave as the incident one, and the downward pass with the reflected wave.
    double rise() noexcept { return a = child.reflected(); }
    void fall (double reflectedWave) noexcept { child.incident (reflectedWave); }

    double reflected() const noexcept { return reflect (std::array { a }, std::array { resistance })[0]; }

    // The reflected waves of N pairs (incident waves a, port resistances r). Each is solved for |a|
    // to within 1e-12 V and given a's sign back, by Newton's method from an asinh guess to the
    // right of the root of a convex function, so it only ever moves towards the root and the
    // exponentials stay below the guess's; the voltage is held within 0..|a| at every step. The pairs' iterations
    // interleave, so that one's exponential can run while another's waits.
    template <size_t N>
    static std::array<double, N> reflect (const std::array<double, N>& a, const std::array<double, N>& r) noexcept
    {
        std::array<double, N> target {}, k {}, v {};
        std::array<bool, N> open {};
        for (size_t p = 0; p < N; ++p)
        {
            target[p] = std::abs (a[p]);
            k[p] = 2.0 * r[p] * saturationCurrent;
            // asinh x = log (x + sqrt (x^2 + 1)), or log 2x where x^2 would overflow; only a guess,
            // and cheaper than the library's.
            const double x = target[p] / k[p];
            const double asinh = x < 1e150 ? std::log (x + std::sqrt (x * x + 1.0)) : std::log (x) + 0.6931471805599453;
            v[p] = std::min (thermalVoltage * asinh, target[p]);
            open[p] = true;
        }
        for (int step = 0; step < 8; ++step)
        {
            bool any = false;
            for (size_t p = 0; p < N; ++p)
            {
                if (! open[p])
                    continue;
                // f / f' with sinh and cosh from one exponential, both scaled by 2 e^(v / Vt) so
                // that a single division remains.
                const double e = std::exp (v[p] / thermalVoltage);
                const double e2 = e * e;
                const double h =
                    (k[p] * (e2 - 1.0) + 2.0 * e * (v[p] - target[p])) / (k[p] / thermalVoltage * (e2 + 1.0) + 2.0 * e);
                v[p] -= h;
                v[p] = v[p] < 0.0 ? 0.0 : std::min (v[p], target[p]);
                // Converged: the step was below 1e-12 V, or so small that the next would be. From
                // the right the next Newton step is below h^2 f'' / (2 f') < h^2 / (2 Vt).
                open[p] = std::abs (h) >= 1e-7;
                any = any || open[p];
            }
            if (! any)
                break;
        }
        std::array<double, N> b {};
        for (size_t p = 0; p < N; ++p)
            b[p] = std::copysign (2.0 * v[p], a[p]) - a[p];
        return b;
    }

    void clearWaves() noexcept { a = 0.0; }

private:
    void impedanceChanged() noexcept override { calcImpedance(); }

    Child& child;
    double resistance = 1.0;
    double a = 0.0;
};
} // namespace DunmorCentaur
