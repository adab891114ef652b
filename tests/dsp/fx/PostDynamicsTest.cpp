#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
using grisal::dsp::PostDynamics;

// One band's share of a cut that follows a peak away from the chosen band centre.
double octaveWeight (double frequency, double centre)
{
    const double octaves = std::log2 (frequency / centre);
    return std::exp (-0.5 * octaves * octaves / 0.7056);
}

// Plays a steady sine through the deharsher for `seconds`; returns the level change of its last
// tenth of a second, in dB.
double playSteadyTone (PostDynamics& post, double rate, double frequency, float amplitude, int channels,
                       double seconds = 1.5)
{
    juce::AudioBuffer<float> buffer (channels, static_cast<int> (seconds * rate));
    fxtest::fillSine (buffer, frequency, rate, amplitude);
    fxtest::playInSpans (buffer, 128, [&post] (juce::AudioBuffer<float>& span) { post.processSpectrum (span); });
    const int tenth = static_cast<int> (0.1 * rate);
    const int end = buffer.getNumSamples();
    return fxtest::db (fxtest::rms (buffer, 0, end - tenth, end) / (amplitude / std::sqrt (2.0)));
}

TEST (PostDynamics, DeharsherSettlesOnASteadyTone)
{
    struct Case
    {
        const char* what;
        double rate, frequency, centre;
        float amount;
        int band;
        double expectedCut;
    };
    // A tone far above both thresholds cuts 15 dB times the amount at the centre, never more than
    // 12 dB, and less by the octave weighting away from the centre. The 4 kHz tone peaks in bin
    // 171 (4007.8 Hz) at 48 kHz.
    const double peak = 171.0 * 48000.0 / 2048.0;
    const Case cases[] {
        { "at the centre", 48000.0, 4000.0, 4000.0, 0.5f, 13, 7.5 * octaveWeight (peak, 4000.0) },
        { "an octave from the centre", 48000.0, 4000.0, 2000.0, 0.5f, 13, 7.5 * octaveWeight (peak, 2000.0) },
        { "at full amount", 48000.0, 4000.0, 4000.0, 1.0f, 13, 12.0 },
        { "above 0.46 of the rate", 32000.0, 15500.0, 16000.0, 1.0f, 25, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PostDynamics post;
        post.prepare (c.rate);
        post.deharshBandHz = static_cast<float> (c.centre);
        post.deharshAmount = c.amount;
        const double change = playSteadyTone (post, c.rate, c.frequency, 0.5f, 1);

        EXPECT_FLOAT_EQ (post.sampleRateReadout.load(), static_cast<float> (c.rate));
        EXPECT_NEAR (post.bandCutReadout[static_cast<size_t> (c.band)].load(), c.expectedCut, 0.01);
        // Only the band that holds the peak cuts.
        for (int b = 0; b < PostDynamics::numBands; ++b)
            EXPECT_TRUE (b == c.band || post.bandCutReadout[static_cast<size_t> (b)].load() == 0.0f) << "band " << b;
        if (c.expectedCut > 0.0)
        {
            EXPECT_NEAR (post.bandFrequencyReadout[static_cast<size_t> (c.band)].load(), peak, 1e-3);
            // The narrow cut sits on the tone, a few hertz off its centre.
            EXPECT_NEAR (change, -c.expectedCut, 0.3);
        }
        else
        {
            EXPECT_NEAR (change, 0.0, 1e-3);
        }
    }
}
TEST (PostDynamics, DualMonoCutsAsMonoDoes)
{
    std::array<float, PostDynamics::numBands> cuts[2] {};
    for (const int channels : { 1, 2 })
    {
        PostDynamics post;
        post.prepare (44100.0);
        post.deharshBandHz = 3000.0f;
        post.deharshAmount = 0.7f;
        playSteadyTone (post, 44100.0, 2900.0, 0.3f, channels, 0.5);
        for (size_t b = 0; b < cuts[0].size(); ++b)
            cuts[channels - 1][b] = post.bandCutReadout[b].load();
    }
    EXPECT_GT (*std::max_element (cuts[0].begin(), cuts[0].end()), 1.0f);
    for (size_t b = 0; b < cuts[0].size(); ++b)
        EXPECT_EQ (cuts[0][b], cuts[1][b]) << "band " << b;
}

// Three neighbouring peaks, each cut deeply alone, are scaled back together so that the cuts'
// overlapping skirts stay near 12 dB deep.
TEST (PostDynamics, OverlappingCutsShareTwelveDecibels)
{
    constexpr double rate = 48000.0;
    PostDynamics post;
    post.prepare (rate);
    post.deharshBandHz = 4000.0f;
    post.deharshAmount = 1.0f;

    // At the bins the bands 12, 13 and 14 look at.
    const double frequencies[] { 152.0 * rate / 2048.0, 171.0 * rate / 2048.0, 192.0 * rate / 2048.0 };
    juce::AudioBuffer<float> buffer (1, static_cast<int> (rate));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        double v = 0.0;
        for (const double f : frequencies)
            v += 0.2 * std::sin (6.283185307179586 * f * i / rate);
        buffer.setSample (0, i, static_cast<float> (v));
    }
    fxtest::playInSpans (buffer, 128, [&post] (juce::AudioBuffer<float>& span) { post.processSpectrum (span); });

    double total = 0.0;
    for (const int band : { 12, 13, 14 })
    {
        EXPECT_GT (post.bandCutReadout[static_cast<size_t> (band)].load(), 1.0f) << "band " << band;
        total += post.bandCutReadout[static_cast<size_t> (band)].load();
    }
    EXPECT_GT (total, 12.0);

    // The deepest point of the three peaking cuts together, from their published settings.
    double deepest = 0.0;
    for (double f = 3000.0; f < 5500.0; f += 1.0)
    {
        double db = 0.0;
        for (const int band : { 12, 13, 14 })
        {
            const auto b = static_cast<size_t> (band);
            const auto c = grisal::dsp::BiquadCoefficients::peaking (post.bandFrequencyReadout[b].load(), 7.0,
                                                                     -post.bandCutReadout[b].load(), rate);
            db += fxtest::db (c.magnitudeAt (f, rate));
        }
        deepest = std::min (deepest, db);
    }
    EXPECT_GT (deepest, -12.5);
    EXPECT_LT (deepest, -9.0);
}

TEST (PostDynamics, DechuggerTurnsDownTheBandTwoToOne)
{
    constexpr double rate = 48000.0;
    PostDynamics post;
    post.prepare (rate);
    post.dechugBandHz = 315.0f;
    post.dechugDepthDb = -48.0f;

    juce::AudioBuffer<float> buffer (2, static_cast<int> (rate));
    fxtest::fillSine (buffer, 315.0, rate, 0.5f);
    fxtest::playInSpans (buffer, 128, [&post] (juce::AudioBuffer<float>& span) { post.processLow (span); });

    // The envelope of the band sits between the sine's mean and its peak, -10 and -6 dBFS, so
    // half its excess over -48 dB is 19 to 21 dB.
    const float reduction = post.gainReductionReadout.load();
    EXPECT_GT (reduction, 19.0f);
    EXPECT_LT (reduction, 21.0f);
    const int tenth = static_cast<int> (0.1 * rate);
    for (int c = 0; c < 2; ++c)
    {
        const double level = fxtest::db (fxtest::rms (buffer, c, buffer.getNumSamples() - tenth, buffer.getNumSamples())
                                         / (0.5 / std::sqrt (2.0)));
        EXPECT_NEAR (level, -reduction, 0.5);
    }
}
} // namespace
