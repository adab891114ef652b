/*
 * Tests the shared filter primitives against answers worked out by another route: textbook gains,
 * time constants, or an analogue polynomial evaluated with complex numbers. Biquad designs are
 * coefficient sets, so they are both queried through magnitudeAt and run sample by sample, which
 * covers the formula and the recursion separately. The remaining tests feed tones, impulses or
 * held values through small stateful objects and read their public state afterwards. Those states
 * carry over from sample to sample, so measurements wait until the start-up transient has died
 * away.
 */
#include "dsp/common/Biquad.h"
#include "dsp/common/Ce1CircuitFilter.h"
#include "dsp/common/OnePole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <tuple>

namespace
{
using grisal::dsp::Biquad;
using grisal::dsp::BiquadCoefficients;

// Takes an amplitude ratio, not a power ratio: 10 gives 20 dB, and a gain of 0 gives minus
// infinity.
double db (double gain)
{
    return 20.0 * std::log10 (gain);
}

// The steady-state gain of a sine through the filter, measured by running it.
double measuredGain (const BiquadCoefficients& c, double frequency, double rate)
{
    Biquad filter { c };
    double peak = 0.0;
    // One second of output is discarded as settling, then half a second is searched for its peak.
    // The input has amplitude 1, so that peak is the gain itself.
    const int settle = static_cast<int> (rate), length = static_cast<int> (rate / 2);
    for (int i = 0; i < settle + length; ++i)
    {
        const float y = filter.process (static_cast<float> (std::sin (6.283185307179586 * frequency * i / rate)));
        // The largest sample can miss the true crest by half a sample step. At 2400 Hz there are
        // 20 samples a cycle, so up to 9 degrees: cos 9 is 0.988, about 0.1 dB, still inside the
        // 0.15 dB tolerance used below.
        if (i >= settle)
            peak = std::max (peak, static_cast<double> (std::abs (y)));
    }
    return peak;
}

TEST (FilterPrimitives, CookbookDesignsHaveTheirDefiningGains)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        const char* name;
        BiquadCoefficients c;
        double frequency, expectedDb;
    };
    // At its corner a second-order low-pass or high-pass has a gain equal to its Q, hence 20 log10
    // (0.7071) = -3.0103 dB. A shelf reaches half its decibels at the corner, so 6 dB reads 3
    // there.
    const Case cases[] {
        { "low-pass at its corner", BiquadCoefficients::lowPass (1000.0, M_SQRT1_2, rate), 1000.0, -3.0103 },
        { "low-pass passband", BiquadCoefficients::lowPass (1000.0, M_SQRT1_2, rate), 20.0, 0.0 },
        { "high-pass at its corner", BiquadCoefficients::highPass (200.0, M_SQRT1_2, rate), 200.0, -3.0103 },
        { "band-pass at its centre", BiquadCoefficients::bandPass (1150.0, 1.8, rate), 1150.0, 0.0 },
        { "peak at its centre", BiquadCoefficients::peaking (2400.0, 0.8, 3.5, rate), 2400.0, 3.5 },
        { "dip at its centre", BiquadCoefficients::peaking (500.0, 2.0, -9.0, rate), 500.0, -9.0 },
        { "low shelf far below", BiquadCoefficients::lowShelf (150.0, 0.9, 6.0, rate), 10.0, 6.0 },
        { "low shelf at its corner", BiquadCoefficients::lowShelf (150.0, 0.9, 6.0, rate), 150.0, 3.0 },
        { "high shelf far above", BiquadCoefficients::highShelf (3000.0, 1.0, -6.0, rate), 20000.0, -6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (db (c.c.magnitudeAt (c.frequency, rate)), c.expectedDb, 0.15);
        EXPECT_NEAR (db (measuredGain (c.c, c.frequency, rate)), c.expectedDb, 0.15);
    }
}

TEST (FilterPrimitives, FrequenciesAreHeldBelowNyquist)
{
    // Asked for beyond the rate, the design stays a stable filter at 0.49 x the rate.
    const auto c = BiquadCoefficients::lowPass (30000.0, M_SQRT1_2, 48000.0);
    const auto held = BiquadCoefficients::lowPass (0.49 * 48000.0, M_SQRT1_2, 48000.0);
    // Exact equality holds because both requests must end up designing from the same frequency,
    // 23520 Hz; a tolerance would hide a different limit.
    EXPECT_EQ (c.b0, held.b0);
    EXPECT_EQ (c.a1, held.a1);
    // a2 is the product of the two poles, so a magnitude below 1 is necessary for stability.
    EXPECT_LT (std::abs (c.a2), 1.0f);
}

TEST (FilterPrimitives, StatesDecayToExactZero)
{
    Biquad filter { BiquadCoefficients::lowPass (100.0, 0.7, 48000.0) };
    grisal::dsp::OnePoleLowPass onePole;
    onePole.setFrequency (50.0, 48000.0);
    grisal::dsp::DcBlocker dc;
    filter.process (1.0f);
    onePole.process (1.0f);
    dc.process (1.0f);
    // Twenty seconds of silence after a single impulse. A geometric decay in float can stall on a
    // tiny denormal, because rounding returns the same value again, so reaching exact zero needs
    // deliberate handling and not just time.
    for (int i = 0; i < 48000 * 20; ++i)
    {
        filter.process (0.0f);
        onePole.process (0.0f);
        dc.process (0.0f);
    }
    EXPECT_EQ (filter.s1, 0.0f);
    EXPECT_EQ (filter.s2, 0.0f);
    EXPECT_EQ (onePole.y, 0.0f);
    EXPECT_EQ (dc.y1, 0.0f);
}

TEST (FilterPrimitives, OnePoleSectionsMatchTheirAnalogueCorner)
{
    // One-pole low-pass at 1 kHz, 192 kHz: about -3 dB at the corner; its complement passes highs.
    grisal::dsp::OnePoleLowPass lowPass;
    // At 192 samples a cycle the sampled peak lies within a degree of the crest, so the 0.2 dB
    // tolerance is left for the design itself.
    lowPass.setFrequency (1000.0, 192000.0);
    double peak = 0.0;
    for (int i = 0; i < 192000; ++i)
    {
        const float y = lowPass.process (static_cast<float> (std::sin (6.283185307179586 * 1000.0 * i / 192000.0)));
        if (i > 96000)
            peak = std::max (peak, static_cast<double> (std::abs (y)));
    }
    EXPECT_NEAR (db (peak), -3.0, 0.2);
}

TEST (FilterPrimitives, SmootherGlidesAndSnapsToItsTarget)
{
    grisal::dsp::OnePoleSmoother smoother;
    smoother.setTime (0.015, 48000.0);
    smoother.current = 1.0f;
    smoother.target = 0.0f;

    // After one time constant about 1/e of the distance is left.
    float value = 1.0f;
    // 720 steps are 0.015 s at 48 kHz, exactly one time constant.
    for (int i = 0; i < 720; ++i)
        value = smoother.next();
    EXPECT_NEAR (value, std::exp (-1.0f), 1e-3f);

    int steps = 720;
    // Carries on from the 720 steps already taken. Falling from 1 to within 1e-5 takes ln(1e5) =
    // 11.51 time constants, about 8289 steps; the cap of 48000 makes a glide that never arrives
    // fail instead of hanging.
    while (smoother.next() != 0.0f && steps < 48000)
        ++steps;
    EXPECT_EQ (smoother.current, 0.0f);
    // ln(1e5) time constants, give or take the snap.
    EXPECT_NEAR (steps, 0.015 * 48000.0 * std::log (1e5), 2.0);

    // Slow glides up to 1 and 4, where a step drops below the float spacing near the target
    // before the value is within 1e-5: they still arrive.
    for (const auto& [seconds, rate, target] :
         { std::tuple { 0.008, 48000.0, 1.0f }, std::tuple { 0.015, 192000.0, 1.0f },
           std::tuple { 0.015, 192000.0, 4.0f } })
    {
        SCOPED_TRACE (testing::Message() << seconds << " s at " << rate << " to " << target);
        grisal::dsp::OnePoleSmoother rising;
        rising.setTime (seconds, rate);
        rising.target = target;
        // The distance shrinks from the target's own size to 1e-5, so a larger target needs
        // longer: for 4 at 192 kHz, 2880 x ln(4e5) gives 37149, plus 2 steps of slack.
        const auto limit = static_cast<int> (seconds * rate * std::log (1e5 * target)) + 2;
        int taken = 0;
        // Compares for exact equality, so coming close is not enough; ten times the limit bounds
        // the loop if the glide stalls.
        while (rising.next() != target && taken < 10 * limit)
            ++taken;
        EXPECT_LE (taken, limit);
    }
}
// The bilinear transform without prewarping maps the analogue response at K tan(w / 2) (K twice
// the rate) onto the digital one at w: compare the two from the polynomials alone.
TEST (FilterPrimitives, CircuitFiltersAreTheBilinearTransformOfTheirPolynomials)
{
    constexpr double rate = 96000.0;
    // Generic so that it accepts both orders. The numerator must be padded with zeros to the
    // denominator's length, since one index runs over both.
    const auto check = [] (const auto& filter, const auto& numerator, const auto& denominator)
    {
        // Stays below the Nyquist frequency of 48 kHz, where the tangent below has its pole.
        for (const double hz : { 0.0, 100.0, 1000.0, 5000.0, 20000.0, 40000.0 })
        {
            SCOPED_TRACE (hz);
            const double w = 2.0 * M_PI * hz / rate;
            // The warping is large near the top: at 40 kHz the tangent is 3.73, so the analogue
            // side is evaluated at about 716600 rad/s and not at 251300.
            const std::complex<double> s (0.0, 2.0 * rate * std::tan (w / 2.0));
            std::complex<double> analogueTop, analogueBottom, power (1.0, 0.0);
            // Coefficients are stored lowest power first, in s here and in the one-sample delay
            // further down.
            for (size_t k = 0; k < numerator.size(); ++k, power *= s)
            {
                analogueTop += numerator[k] * power;
                analogueBottom += denominator[k] * power;
            }
            const auto z = std::polar (1.0, -w);
            std::complex<double> digitalTop, digitalBottom, zk (1.0, 0.0);
            for (size_t k = 0; k < numerator.size(); ++k, zk *= z)
            {
                digitalTop += filter.numerator()[k] * zk;
                digitalBottom += filter.denominator()[k] * zk;
            }
            const auto expected = analogueTop / analogueBottom;
            // The relative term does the work; the small absolute one keeps the bound above zero
            // if the expected response vanishes.
            EXPECT_LT (std::abs (digitalTop / digitalBottom - expected), 1e-9 * std::abs (expected) + 1e-12);
        }
    };

    const std::array<double, 4> top3 { 0.3125, 4.675e-05, 0.0, 0.0 },
        bottom3 { 1.0, 7.3625e-05, 1.728125e-09, 2.19725e-14 };
    grisal::dsp::Ce1CircuitFilter<3> third;
    third.prepare (rate, top3, bottom3);
    check (third, top3, bottom3);
    EXPECT_DOUBLE_EQ (third.denominator()[0], 1.0);

    const std::array<double, 5> top4 { 1.0, 0.0, 0.0, 0.0, 0.0 },
        bottom4 { 1.0, 0.000131036, 2.5032764e-09, 2.8851138e-14, 7.435494e-20 };
    grisal::dsp::Ce1CircuitFilter<4> fourth;
    fourth.prepare (rate, top4, bottom4);
    check (fourth, top4, bottom4);

    // Run: a held input settles on the DC gain, 0.3125.
    double y = 0.0;
    // 2000 samples are about 21 ms, hundreds of times the 74 microsecond first-order term of the
    // denominator, so the transient is far below the tolerance.
    for (int i = 0; i < 2000; ++i)
        y = third.process (1.0);
    EXPECT_NEAR (y, 0.3125, 1e-9);
}
} // namespace
