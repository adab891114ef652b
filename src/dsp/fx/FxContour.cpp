/*
 * Runs each channel through the active peaking bands, a make-up gain, a high-pass and a low-pass,
 * then crossfades the result with the dry input. Band or cabinet changes only mark the make-up
 * gain as pending, and process() recomputes it before the next span that plays. prepare() must
 * come before setBandGain(), whose designs depend on the sample rate, and it also returns the
 * bands to flat, so their gains have to be set again afterwards. Cut-offs and the enabled flag are
 * read once per span and reached through smoothers.
 */
#include "dsp/fx/FxContour.h"

#include "dsp/MakeupWeights.h"

#include <cmath>

namespace grisal::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;
// Where the filters stop acting: at their end positions they are mixed out entirely.
constexpr float highPassIdleHz = 20.01f;
constexpr float lowPassIdleHz = 19999.9f;

// |b0 + b1 z^-1 + b2 z^-2|^2 / |1 + a1 z^-1 + a2 z^-2|^2 on the unit circle; a vanishing
// denominator counts as no change.
double powerResponse (const BiquadCoefficients& c, double w) noexcept
{
    // Evaluates both polynomials at z = e^(jw), with w in radians per sample, keeping real and
    // imaginary parts apart. The result is power, not amplitude.
    const double c1 = std::cos (w), s1 = std::sin (w), c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);
    const double nr = c.b0 + c.b1 * c1 + c.b2 * c2, ni = -(c.b1 * s1 + c.b2 * s2);
    const double dr = 1.0 + c.a1 * c1 + c.a2 * c2, di = -(c.a1 * s1 + c.a2 * s2);
    const double denominator = dr * dr + di * di;
    return denominator <= 1e-20 ? 1.0 : (nr * nr + ni * ni) / denominator;
}
} // namespace

void FxContour::prepare (double newSampleRate, int maxBlock)
{
    rate = newSampleRate;
    const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (juce::jmax (maxBlock, 1)), 2 };
    highPass.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    lowPass.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    highPass.prepare (spec);
    lowPass.prepare (spec);

    highPassCutoff.setTime (0.025, rate);
    lowPassCutoff.setTime (0.025, rate);
    highPassMix.setTime (0.010, rate);
    lowPassMix.setTime (0.010, rate);
    fade.setTime (0.008, rate);

    // With no band active a make-up of 1 is already right, so nothing is left pending. Zeroing the
    // stored gains also lets a later setBandGain() of 0.01 dB or more get past its change test.
    for (auto& band : bands)
        band.c = {};
    gainDb.fill (0.0f);
    active.fill (false);
    makeup = 1.0f;
    makeupPending = false;
    reset();
}

void FxContour::reset() noexcept
{
    clearFilters();
    // Starting from zero makes an enabled effect fade in from the dry signal, while the cut-offs
    // and mixes jump straight to their settings instead of gliding from old values.
    fade.current = 0.0f;
    highPassCutoff.target = highPassHz;
    highPassCutoff.snap();
    lowPassCutoff.target = lowPassHz;
    lowPassCutoff.snap();
    snapFilterMixes();
}

void FxContour::clearFilters() noexcept
{
    for (auto& band : bands)
        band.reset();
    highPass.reset();
    lowPass.reset();
}

void FxContour::snapFilterMixes() noexcept
{
    highPassMix.target = highPassHz > highPassIdleHz ? 1.0f : 0.0f;
    highPassMix.snap();
    lowPassMix.target = lowPassHz < lowPassIdleHz ? 1.0f : 0.0f;
    lowPassMix.snap();
}

void FxContour::setBandGain (int band, float newGainDb) noexcept
{
    if (band < 0 || band >= numBands)
        return;
    const auto b = static_cast<size_t> (band);
    const float g = juce::jlimit (-12.0f, 12.0f, newGainDb);
    // Compares with the last accepted gain, so slow drift still adds up: from 0, a call with 0.006
    // is ignored, but a following 0.012 is taken.
    if (std::abs (g - gainDb[b]) < 0.01f)
        return;
    gainDb[b] = g;
    // A gain of 0.03 dB is stored and designed, yet the band stays out of the processing loop and
    // the make-up sum.
    active[b] = std::abs (newGainDb) > 0.05f;
    const auto coefficients = BiquadCoefficients::peaking (kFreqs[b], 1.4, g, rate);
    // Both channels share one design. Only the coefficients are replaced, so a playing filter
    // carries on from its present state.
    bands[b].c = coefficients;
    bands[b + numBands].c = coefficients;
    makeupPending = true;
}

void FxContour::setCabinet (bool newCabinetOn) noexcept
{
    if (newCabinetOn == cabinetOn)
        return;
    cabinetOn = newCabinetOn;
    makeupPending = true;
}

void FxContour::updateMakeup() noexcept
{
    makeupPending = false;
    const auto& weights = cabinetOn ? kMakeupWeight : kMakeupWeightNoCab;
    double weighted = 0.0, total = 0.0;
    for (int i = 0; i < kMakeupProbeCount; ++i)
    {
        const double w = twoPi * makeupProbeFrequency (i) / std::fmax (rate, 1.0);
        double power = 1.0;
        // The bands run in series, so their power responses multiply. Channel 0 stands for both
        // channels, as their coefficients are the same.
        for (size_t b = 0; b < active.size(); ++b)
            if (active[b])
                power *= powerResponse (bands[b].c, w);
        const auto weight = static_cast<double> (weights[static_cast<size_t> (i)]);
        weighted += power * weight;
        total += weight;
    }
    const double ratio = weighted / total;
    // About half the weighted level change is taken back, so a boost still sounds like one.
    const double db = ratio > 1e-20 ? -10.0 * std::log10 (ratio) * 0.53 : 0.0;
    // For a weighted power ratio of 4, about +6.02 dB, db is about -3.19 and the gain about 0.69.
    // A flat response gives a ratio of 1 and a gain of 1.
    makeup = static_cast<float> (std::pow (10.0, db / 20.0));
}

void FxContour::process (juce::AudioBuffer<float>& buffer) noexcept
{
    fade.target = enabled ? 1.0f : 0.0f;
    const int n = buffer.getNumSamples();
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);
    // The target is set before this test, so a disabled effect keeps running until its fade has
    // died away. A pending make-up update waits for the next span that gets past here.
    if (! enabled && fade.current <= 1e-5f)
        return;
    if (makeupPending)
        updateMakeup();

    std::array<int, numBands> playing {};
    int numPlaying = 0;
    for (int b = 0; b < numBands; ++b)
        if (active[static_cast<size_t> (b)])
            playing[static_cast<size_t> (numPlaying++)] = b;

    highPassCutoff.target = highPassHz;
    lowPassCutoff.target = lowPassHz;
    highPassMix.target = highPassHz > highPassIdleHz ? 1.0f : 0.0f;
    lowPassMix.target = lowPassHz < lowPassIdleHz ? 1.0f : 0.0f;
    // Keeps the cut-offs below half the sample rate: at 44.1 kHz a 20 kHz low-pass is held at
    // 19845 Hz.
    const auto highestCutoff = static_cast<float> (0.45 * rate);
    std::array<float*, 2> channels {};
    for (int c = 0; c < numChannels; ++c)
        channels[static_cast<size_t> (c)] = buffer.getWritePointer (c);
    // Catches a non-finite value in the filters: their states are cleared after the span.
    float health = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float f = fade.next();
        const float lowMix = lowPassMix.next();
        const float highMix = highPassMix.next();
        lowPassCutoff.next();
        highPassCutoff.next();
        // The cut-offs glide in steps of 16 samples: each step costs a tangent.
        if (i % 16 == 0)
        {
            // Index 0 always qualifies, so even a span shorter than 16 samples updates both
            // filters.
            highPass.setCutoffFrequency (juce::jmin (highestCutoff, highPassCutoff.current));
            lowPass.setCutoffFrequency (juce::jmin (highestCutoff, lowPassCutoff.current));
        }

        for (int c = 0; c < numChannels; ++c)
        {
            float* samples = channels[static_cast<size_t> (c)];
            const float x = samples[i];
            float y = x;
            if (numPlaying > 0)
            {
                for (int k = 0; k < numPlaying; ++k)
                    y = bands[static_cast<size_t> (c * numBands + playing[static_cast<size_t> (k)])].process (y);
                y *= makeup;
            }
            // Both filters run even when their mix is 0, so their states already follow the signal
            // when the mix starts to rise.
            const float h = highPass.processSample (c, y);
            const float yh = y + (h - y) * highMix;
            const float l = lowPass.processSample (c, yh);
            const float z = yh + (l - yh) * lowMix;
            samples[i] = x * (1.0f - f) + z * f;
            // Once a NaN or infinity enters the sum it stays non-finite, so a single test after
            // the loop covers every sample of both channels.
            health += z;
        }
    }
    highPass.snapToZero();
    lowPass.snapToZero();
    if (! std::isfinite (health))
        clearFilters();
}
} // namespace grisal::dsp
