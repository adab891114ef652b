#include "FxTestSupport.h"

#include "dsp/common/Biquad.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using grisal::dsp::FxChamber;

// The reverberation time of a response, from the slope of its backward-integrated energy between
// -5 and -25 dB, in a band low enough that the damping leaves it alone.
double measuredReverbTime (const std::vector<float>& response, double rate)
{
    grisal::dsp::Biquad band { grisal::dsp::BiquadCoefficients::bandPass (300.0, 1.0, rate) };
    std::vector<double> energy (response.size() + 1, 0.0);
    std::vector<float> filtered (response.size());
    for (size_t i = 0; i < response.size(); ++i)
        filtered[i] = band.process (response[i]);
    for (size_t i = response.size(); i-- > 0;)
        energy[i] = energy[i + 1] + static_cast<double> (filtered[i]) * filtered[i];

    const auto timeAt = [&] (double db)
    {
        const double level = energy[0] * std::pow (10.0, db / 10.0);
        size_t i = 0;
        while (i < response.size() && energy[i] > level)
            ++i;
        return static_cast<double> (i) / rate;
    };
    return 60.0 / 20.0 * (timeAt (-25.0) - timeAt (-5.0));
}

TEST (Chamber, TypesDecayInTheirTimes)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        int type;
        float decay;
        double scale;
    };
    // The decay knob sets 40^k / 4 s, scaled by the type, plus a touch more for long settings.
    const Case cases[] {
        { FxChamber::room, 0.5f, 0.45 },  { FxChamber::plate, 0.5f, 0.85 },  { FxChamber::hall, 0.5f, 1.0 },
        { FxChamber::spring, 0.5f, 0.6 }, { FxChamber::spring, 0.25f, 0.6 }, { FxChamber::hall, 1.0f, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (FxChamber::typeName (c.type));
        double expected = std::pow (40.0, c.decay) * 0.25 * c.scale;
        expected *= 1.0 + 0.01 * expected;

        FxChamber chamber;
        chamber.prepare (rate, 512);
        chamber.enabled = true;
        chamber.setParams (c.decay, 0.5f, 1.0f, c.type);
        chamber.setStereoTarget (1.0f);

        juce::AudioBuffer<float> buffer (2, static_cast<int> (rate * (0.6 * expected + 0.3)));
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        fxtest::playInSpans (chamber, buffer, 512);

        std::vector<float> response (buffer.getReadPointer (0) + 1, buffer.getReadPointer (0) + buffer.getNumSamples());
        const double measured = measuredReverbTime (response, rate);
        EXPECT_NEAR (measured, expected, 0.1 * expected);
    }
}
// The power of one frequency in a stretch of samples (Goertzel).
double powerAt (const float* samples, int n, double frequency, double rate)
{
    const double k = 2.0 * std::cos (6.283185307179586 * frequency / rate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The shimmer feeds the tail back an octave up: a 300 Hz note grows a 600 Hz tail that the plain
// reverb, being linear, cannot make.
TEST (Chamber, ShimmerAddsTheOctaveAbove)
{
    constexpr double rate = 48000.0;
    double octave[2] {};
    for (const int shimmer : { 0, 1 })
    {
        FxChamber chamber;
        chamber.prepare (rate, 256);
        chamber.enabled = true;
        chamber.shimmer = static_cast<float> (shimmer);
        chamber.updateGains();
        chamber.setParams (0.5f, 0.5f, 1.0f, FxChamber::plate);
        chamber.reset();

        juce::AudioBuffer<float> buffer (2, static_cast<int> (1.5 * rate));
        fxtest::fillSine (buffer, 300.0, rate, 0.3f);
        buffer.clear (static_cast<int> (0.5 * rate), static_cast<int> (rate));
        fxtest::playInSpans (chamber, buffer, 256);
        const int start = static_cast<int> (0.8 * rate);
        octave[shimmer] = powerAt (buffer.getReadPointer (0) + start, buffer.getNumSamples() - start, 600.0, rate);
    }
    EXPECT_GT (octave[1], 100.0 * octave[0]);
}
} // namespace
