// The wave digital elements and adaptors against circuits solved by hand: an RC low-pass against
// its bilinear difference equation, a resistive divider whose legs change, and the diode pair.
#include "dsp/pedals/wdf/Adaptors.h"
#include "dsp/pedals/wdf/ExactDiodePair.h"
#include "dsp/pedals/wdf/IdealVoltageSource.h"
#include "dsp/pedals/wdf/OnePorts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace wdf = grisal::dsp::wdf;

TEST (WaveDigitalFilter, AnRcLowPassIsItsBilinearTransform)
{
    constexpr double rate = 96000.0, r = 4700.0, c = 22e-9;
    wdf::Resistor resistor { r };
    wdf::Capacitor capacitor { c, rate };
    wdf::Series<wdf::Resistor, wdf::Capacitor> series { resistor, capacitor };
    wdf::PolarityInverter<decltype (series)> inverter { series };
    wdf::IdealVoltageSource<decltype (inverter)> source { inverter };
    EXPECT_DOUBLE_EQ (series.portResistance(), r + 1.0 / (2.0 * rate * c));

    // y[n] = b0 (x[n] + x[n-1]) - a1 y[n-1] for 1 / (1 + s R C).
    const double k = 2.0 * rate * r * c;
    const double b0 = 1.0 / (1.0 + k), a1 = (1.0 - k) / (1.0 + k);
    double x1 = 0.0, y1 = 0.0;
    for (int n = 0; n < 2000; ++n)
    {
        const double x = n < 700 ? 1.0 : std::sin (0.05 * n);
        source.setVoltage (x);
        source.process();
        const double y = b0 * (x + x1) - a1 * y1;
        x1 = x;
        y1 = y;
        ASSERT_NEAR (capacitor.voltage(), y, 1e-12) << n;
        // One current through both, and the voltages add up to the source's.
        ASSERT_NEAR (resistor.current(), capacitor.current(), 1e-15) << n;
        ASSERT_NEAR (resistor.voltage() + capacitor.voltage(), x, 1e-12) << n;
    }
}

TEST (WaveDigitalFilter, ChangedResistancesAdaptTheTreeUpToTheRoot)
{
    // 2 V into 1 k in series with 3 k || a changing leg.
    wdf::Resistor top { 1000.0 };
    wdf::Resistor fixedLeg { 3000.0 };
    wdf::ResistiveVoltageSource changingLeg { 6000.0 };
    wdf::Parallel<wdf::Resistor, wdf::ResistiveVoltageSource> legs { fixedLeg, changingLeg };
    wdf::Series<wdf::Resistor, decltype (legs)> series { top, legs };
    wdf::PolarityInverter<decltype (series)> inverter { series };
    wdf::IdealVoltageSource<decltype (inverter)> source { inverter };
    source.setVoltage (2.0);

    for (const double leg : { 6000.0, 1.0, 1e6, 1500.0 })
    {
        SCOPED_TRACE (leg);
        changingLeg.setResistance (leg);
        const double parallel = 3000.0 * leg / (3000.0 + leg);
        EXPECT_NEAR (series.portResistance(), 1000.0 + parallel, 1e-9);
        source.process();
        const double current = 2.0 / (1000.0 + parallel);
        EXPECT_NEAR (top.current(), current, 1e-12);
        EXPECT_NEAR (fixedLeg.voltage(), current * parallel, 1e-9);
        EXPECT_NEAR (changingLeg.voltage(), current * parallel, 1e-9);
        EXPECT_NEAR (fixedLeg.current() + changingLeg.current(), current, 1e-12);
    }

    // Without the inverter a series port's elements add up to minus its voltage.
    wdf::Resistor a { 1000.0 }, b { 3000.0 };
    wdf::Series<wdf::Resistor, wdf::Resistor> plain { a, b };
    wdf::IdealVoltageSource<decltype (plain)> direct { plain };
    direct.setVoltage (2.0);
    direct.process();
    EXPECT_NEAR (a.voltage(), -0.5, 1e-12);
    EXPECT_NEAR (b.voltage(), -1.5, 1e-12);
}

TEST (WaveDigitalFilter, DiodePairSolvesItsPortEquation)
{
    constexpr double is = 1.5e-5, vt = 0.02585;
    wdf::Resistor port { 1000.0 };
    DunmorCentaur::ExactDiodePair<wdf::Resistor> pair { port };

    // The worked example at 1 k.
    pair.setIncident (1.0);
    EXPECT_NEAR (pair.reflected(), -0.788635, 1e-6);
    EXPECT_NEAR (0.5 * (1.0 + pair.reflected()), 0.105682, 1e-6);
    pair.setIncident (-1.0);
    EXPECT_NEAR (pair.reflected(), 0.788635, 1e-6);
    pair.setIncident (0.0);
    EXPECT_EQ (pair.reflected(), 0.0);

    // To within 1e-12 V of the root, found here by bisection.
    const auto root = [] (double a, double r)
    {
        double low = 0.0, high = std::abs (a);
        for (int i = 0; i < 200; ++i)
        {
            const double mid = 0.5 * (low + high);
            (2.0 * r * is * std::sinh (mid / vt) + mid > std::abs (a) ? high : low) = mid;
        }
        return std::copysign (0.5 * (low + high), a);
    };
    for (const double a : { 1e-5, 0.02, -0.3, 1.0, 4.5, -40.0 })
    {
        pair.setIncident (a);
        EXPECT_NEAR (0.5 * (a + pair.reflected()), root (a, 1000.0), 1e-12) << a;
    }

    // It follows the port's resistance, and converges over every level and port it can meet.
    for (const double r : { 1e-3, 1.0, 47.0, 1000.0, 47e3, 1e6 })
    {
        port.setResistance (r);
        ASSERT_EQ (pair.portResistance(), r);
        for (double level = 1e-7; level < 1e4; level *= 1.7)
            for (const double a : { level, -level })
            {
                pair.setIncident (a);
                const double b = pair.reflected();
                ASSERT_TRUE (std::isfinite (b)) << r << " " << a;
                const double v = 0.5 * (a + b);
                const double i = 2.0 * is * std::sinh (v / vt);
                ASSERT_NEAR (v + r * i, a, 1e-9 * std::max (1.0, std::abs (a))) << r << " " << a;
                ASSERT_LE (std::abs (v), std::abs (a));
            }
    }
}
} // namespace
