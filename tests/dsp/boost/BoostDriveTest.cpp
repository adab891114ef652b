// The boost stage's make-up and trim at its amounts, and its small-signal level: the filters of
// the table at the amount, the soft clips at their slope at the bias, the make-up or trim.
#include "dsp/boost/BoostDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using grisal::dsp::BiquadCoefficients;
using grisal::dsp::BoostDrive;

constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr double pi = 3.14159265358979323846;

double dcBlockerMagnitude (double frequency, double sampleRate)
{
    const double w = 2.0 * pi * frequency / sampleRate;
    const std::complex<double> z = std::polar (1.0, -w);
    return std::abs ((1.0 - z) / (1.0 - 0.995 * z));
}

// The steady RMS gain of a small sine through one half of the stage at a held amount.
double smallSignalGain (float amount, double frequency, bool post)
{
    BoostDrive stage;
    stage.amount = stage.previousAmount = amount;
    stage.prepare (rate, block);
    double in = 0.0, out = 0.0;
    std::vector<float> span (block);
    for (int done = 0; done < 48000; done += block)
    {
        for (int i = 0; i < block; ++i)
            span[static_cast<size_t> (i)] =
                static_cast<float> (0.001 * std::sin (2.0 * pi * frequency * (done + i) / rate));
        const auto inSpan = span;
        post ? stage.processPost (span.data(), block) : stage.processPre (span.data(), block);
        if (done >= 24000)
            for (int i = 0; i < block; ++i)
            {
                in += inSpan[static_cast<size_t> (i)] * inSpan[static_cast<size_t> (i)];
                out += span[static_cast<size_t> (i)] * span[static_cast<size_t> (i)];
            }
    }
    return std::sqrt (out / in);
}

TEST (BoostDrive, MakeUpAndTrimFollowTheirCurves)
{
    struct Case
    {
        float amount;
        double makeupDb; // interpolated from the table
        double stageGains;
    };
    const Case cases[] {
        { 0.0f, 0.0, 1.0 },
        { 0.25f, 3.0, 1.45 * 1.225 * 1.325 },
        { 0.5f, 4.9, 1.9 * 1.45 * 1.65 },
        { 0.93f, 0.2 + 0.3 * (-0.8 - 0.2), 2.674 * 1.837 * 2.209 },
        { 1.0f, -0.8, 2.8 * 1.9 * 2.3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        EXPECT_NEAR (BoostDrive::makeupGain (c.amount), 1.6 * std::pow (10.0, c.makeupDb / 20.0) / c.stageGains, 1e-5);
        EXPECT_NEAR (BoostDrive::postTrim (c.amount), 1.15 / (1.0 + 0.45 * c.amount), 1e-6);
    }
    EXPECT_FLOAT_EQ (BoostDrive::makeupGain (0.0f), 1.6f);
    EXPECT_FLOAT_EQ (BoostDrive::postTrim (0.0f), 1.15f);
}

// At amount 0 the three stages are unity-slope soft clips between 18 Hz and 20 kHz cuts and DC
// blockers (pole 0.995 at each rate), then the make-up of 1.6.
TEST (BoostDrive, NeutralPreStageIsItsFiltersTimesTheMakeUp)
{
    const double over = 4.0 * rate;
    const double f = 1000.0;
    double expected = 1.6 * dcBlockerMagnitude (f, rate) * dcBlockerMagnitude (f, rate);
    expected *= BiquadCoefficients::highPass (18.0, 0.707, rate).magnitudeAt (f, rate);
    expected *= BiquadCoefficients::lowPass (20000.0, 0.707, rate).magnitudeAt (f, rate);
    for (int k = 0; k < 3; ++k)
        expected *= dcBlockerMagnitude (f, over)
                    * BiquadCoefficients::highPass (18.0, 0.707, over).magnitudeAt (f, over)
                    * BiquadCoefficients::lowPass (20000.0, 0.707, over).magnitudeAt (f, over);
    EXPECT_NEAR (smallSignalGain (0.0f, f, false), expected, 0.003 * expected);
}

// At amount 0.5 the post stage drives its soft clip at a bias of 0.03 with a gain of 1.225 and
// trims by 1.15 / 1.225; its shelf at 150 Hz lifts by 0.75 dB.
TEST (BoostDrive, HalfAmountPostStage)
{
    const double over = 4.0 * rate;
    const auto shelf = BiquadCoefficients::lowShelf (150.0, 0.9, 0.75, rate);

    const double f = 150.0;
    const double slope = 1.0 - std::pow (std::tanh (0.03), 2.0);
    double expected = 1.15 * slope * dcBlockerMagnitude (f, rate) * shelf.magnitudeAt (f, rate);
    expected *= BiquadCoefficients::highPass (18.0 + 27.0 * 0.5, 0.707, rate).magnitudeAt (f, rate);
    expected *= BiquadCoefficients::lowPass (20000.0 - 11500.0 * 0.5, 0.707, over).magnitudeAt (f, over);
    EXPECT_NEAR (smallSignalGain (0.5f, f, true), expected, 0.003 * expected);
}

TEST (BoostDrive, LoudInputStaysFiniteAndBounded)
{
    for (const float amount : { 0.0f, 0.5f, 1.0f })
    {
        BoostDrive stage;
        stage.previousAmount = 0.0f;
        stage.amount = amount;
        stage.prepare (rate, block);
        std::vector<float> span (block);
        float peak = 0.0f;
        for (int done = 0; done < 24000; done += block)
        {
            for (int i = 0; i < block; ++i)
                span[static_cast<size_t> (i)] =
                    static_cast<float> (4.0 * std::sin (2.0 * pi * 110.0 * (done + i) / rate));
            stage.processPre (span.data(), block);
            stage.processPost (span.data(), block);
            stage.previousAmount = amount;
            for (const float x : span)
            {
                ASSERT_TRUE (std::isfinite (x));
                peak = std::max (peak, std::abs (x));
            }
        }
        // The post stage's soft clip stays within 1; then the shelf and the trim.
        EXPECT_LT (peak, 1.3f * BoostDrive::postTrim (amount)) << amount;
    }
}
} // namespace
