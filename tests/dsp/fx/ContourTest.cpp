/*
 * Tests the equaliser by playing sines through it and comparing the steady gain with a model built
 * here from peaking-filter formulas and the make-up weight tables. A small player object owns a
 * prepared, enabled equaliser; tests set its bands or corners, play audio in spans of 256 samples,
 * then read the gain or compare the samples bit for bit. Playing comes before reading, because
 * changes and the initial fade need audio to settle.
 */
#include "FxTestSupport.h"

#include "dsp/MakeupWeights.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <vector>

namespace
{
using grisal::dsp::FxContour;

constexpr double rate = 48000.0;
constexpr double twoPi = 6.283185307179586;

// The power response of a Q 1.4 peaking band, from its textbook form in double precision.
double peakPower (double centre, double gainDb, double frequency)
{
    // a is the square root of the amplitude gain, since the numerator and denominator each
    // contribute one factor at the centre. For 12 dB, a is 1.995, the gain 3.98 and the power
    // 15.8.
    const double a = std::pow (10.0, gainDb / 40.0), w0 = twoPi * std::min (0.49 * rate, centre) / rate;
    // The divisor is twice the Q of 1.4.
    const double alpha = std::sin (w0) / 2.8;
    const auto z = std::polar (1.0, -twoPi * frequency / rate);
    const auto h = (1.0 + alpha * a - 2.0 * std::cos (w0) * z + (1.0 - alpha * a) * z * z)
                   / (1.0 + alpha / a - 2.0 * std::cos (w0) * z + (1.0 - alpha / a) * z * z);
    return std::norm (h);
}

// Takes back 0.53 of the weighted power change of the bands, in dB.
double expectedMakeup (const std::vector<std::pair<int, double>>& bands, bool cabinet)
{
    // The weights depend on whether a cabinet follows, so the same bands can call for a different
    // make-up.
    const auto& weights = cabinet ? grisal::dsp::kMakeupWeight : grisal::dsp::kMakeupWeightNoCab;
    double weighted = 0.0, total = 0.0;
    for (int i = 0; i < grisal::dsp::kMakeupProbeCount; ++i)
    {
        // Probes are spaced evenly in pitch from 30 Hz, reaching 30 x 533.33 = 16 kHz at i = 95.
        // The spacing has to match the one the weights are indexed by.
        const double f = 30.0 * std::pow (533.3333333333334, i / 95.0);
        double power = 1.0;
        // The bands act in series, so their power responses multiply.
        for (const auto& [band, gain] : bands)
            power *= peakPower (FxContour::kFreqs[static_cast<size_t> (band)], gain, f);
        weighted += power * weights[static_cast<size_t> (i)];
        total += weights[static_cast<size_t> (i)];
    }
    // Dividing by the total weight makes a flat response come out as 1. A weighted mean power of 2
    // is 3.01 dB; 0.53 of that is 1.6 dB, so the make-up is a gain of 0.83.
    return std::pow (10.0, -10.0 * std::log10 (weighted / total) * 0.53 / 20.0);
}

struct PlayingContour
{
    PlayingContour()
    {
        contour.prepare (rate, 256);
        contour.enabled = true;
    }

    // The steady gain of a sine through the equaliser.
    double gainAt (double frequency)
    {
        juce::AudioBuffer<float> buffer (2, static_cast<int> (rate / 2));
        fxtest::fillSine (buffer, frequency, rate, 0.25f);
        fxtest::playInSpans (contour, buffer, 256);
        // Measures the second quarter of a second only, leaving the fade-in and filter transients
        // in the first.
        const int settled = buffer.getNumSamples() / 2;
        // A sine of amplitude 0.25 has an RMS of 0.177; dividing by it turns the output level into
        // a gain.
        return fxtest::rms (buffer, 1, settled, buffer.getNumSamples()) / (0.25 / std::sqrt (2.0));
    }

    FxContour contour;
};

TEST (Contour, BandsShapeTheToneAndTheMakeupTakesHalfBack)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, double>> bands;
        bool cabinet;
        double probe;
    };
    const Case cases[] {
        { "1 kHz up 12 dB", { { 5, 12.0 } }, true, 1000.0 },
        { "1 kHz up 12 dB without a cabinet", { { 5, 12.0 } }, false, 1000.0 },
        { "125 Hz down 9 dB", { { 2, -9.0 } }, true, 125.0 },
        { "8 kHz up 6 dB, far from it", { { 8, 6.0 } }, true, 300.0 },
        { "three bands", { { 0, 12.0 }, { 4, -6.0 }, { 9, 3.5 } }, true, 500.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlayingContour player;
        player.contour.setCabinet (c.cabinet);
        for (const auto& [band, gain] : c.bands)
            player.contour.setBandGain (band, static_cast<float> (gain));
        // The tone is played before makeupGain is read below, so that the make-up is compared in
        // its settled state.
        const double measured = player.gainAt (c.probe);

        const double makeup = expectedMakeup (c.bands, c.cabinet);
        double expected = makeup;
        // The model yields power, so the square root turns it into the amplitude gain that was
        // measured.
        for (const auto& [band, gain] : c.bands)
            expected *= std::sqrt (peakPower (FxContour::kFreqs[static_cast<size_t> (band)], gain, c.probe));
        EXPECT_NEAR (player.contour.makeupGain(), makeup, 1e-4 * makeup);
        EXPECT_NEAR (fxtest::db (measured), fxtest::db (expected), 0.05);
    }

    // The same boost is weighed differently with and without the cabinet.
    EXPECT_GT (std::abs (fxtest::db (expectedMakeup ({ { 5, 12.0 } }, true))
                         - fxtest::db (expectedMakeup ({ { 5, 12.0 } }, false))),
               0.1);
}

TEST (Contour, HighPassAndLowPassCutAtTheirCorners)
{
    struct Case
    {
        float highPass, lowPass;
        double probe;
    };
    const Case cases[] {
        { 200.0f, 20000.0f, 200.0 },
        { 200.0f, 20000.0f, 50.0 },
        { 20.0f, 2000.0f, 2000.0 },
        { 20.0f, 2000.0f, 8000.0 },
    };
    for (const auto& c : cases)
    {
        PlayingContour player;
        player.contour.highPassHz = c.highPass;
        player.contour.lowPassHz = c.lowPass;
        // Called after both corners are written, so the stage restarts with them in place.
        player.contour.reset();
        // Second-order Butterworth slopes on the bilinear frequency axis; the idle filter at its
        // end position is mixed out.
        const auto warped = [] (double f) { return std::tan (3.141592653589793 * f / rate); };
        // In each case one filter sits at its end position, and this picks the one that cuts.
        const bool lowPassPlays = c.lowPass < 20000.0f;
        // The ratio is inverted for the high-pass so that it grows into the stop band either way.
        // The warping matters high up: 8 kHz against 2 kHz gives 4.39 and not 4, so -25.7 dB
        // instead of -24.1.
        const double ratio =
            lowPassPlays ? warped (c.probe) / warped (c.lowPass) : warped (c.highPass) / warped (c.probe);
        const double expectedDb = -10.0 * std::log10 (1.0 + std::pow (ratio, 4.0));
        EXPECT_NEAR (fxtest::db (player.gainAt (c.probe)), expectedDb, 0.1) << c.highPass << " " << c.lowPass;
    }
}

TEST (Contour, FlatBandsPlayNothingAndAMovedBandComesBackFlat)
{
    PlayingContour player;
    auto& contour = player.contour;
    // Returns true if both channels leave bit for bit as they entered, which even a filter of
    // nearly unity gain would break.
    const auto playsThrough = [&]
    {
        juce::AudioBuffer<float> buffer (2, 4096);
        fxtest::fillSine (buffer, 440.0, rate, 0.5f);
        juce::AudioBuffer<float> input (buffer);
        fxtest::playInSpans (contour, buffer, 256);
        return std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), 4096 * sizeof (float)) == 0
               && std::memcmp (buffer.getReadPointer (1), input.getReadPointer (1), 4096 * sizeof (float)) == 0;
    };

    // Every band flat and both filters at their ends: once faded in, nothing acts.
    playsThrough();
    // The result of the call before is dropped on purpose: it only runs the fade-in, about 85 ms
    // of audio, so this second pass is the one that must be untouched.
    EXPECT_TRUE (playsThrough());
    EXPECT_EQ (contour.makeupGain(), 1.0f);

    contour.setBandGain (5, 6.0f);
    EXPECT_TRUE (contour.bandActive (5));
    EXPECT_FALSE (playsThrough());
    EXPECT_LT (contour.makeupGain(), 1.0f);

    // Back at 0 dB the band is idle again and the make-up returns to exactly 1.
    contour.setBandGain (5, 0.0f);
    EXPECT_FALSE (contour.bandActive (5));
    // Lets the band and the make-up glide home before exact equality is demanded.
    playsThrough();
    EXPECT_EQ (contour.makeupGain(), 1.0f);
    EXPECT_TRUE (playsThrough());

    // A band a hair away from 0 dB is designed but neither played nor counted.
    contour.setBandGain (3, 0.04f);
    EXPECT_FALSE (contour.bandActive (3));
    // A b0 other than 1 shows the coefficients were computed for 0.04 dB, although the band counts
    // as inactive.
    EXPECT_NE (contour.bandCoefficients (3).b0, 1.0f);
    EXPECT_TRUE (playsThrough());
}
} // namespace
