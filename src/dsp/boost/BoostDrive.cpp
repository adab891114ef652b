/*
 * Runs one channel through two drive chains, each filtering at the base rate, clipping at four
 * times that rate and levelling the result on the way out. Gains and bias ramp from previousAmount
 * to amount across a span, while the filters stay as configure() last designed them. The two
 * chains keep separate filter states but share both amounts, so these must stay unchanged between
 * processPre() and processPost() of the same span.
 */
#include "dsp/boost/BoostDrive.h"

#include <algorithm>
#include <cmath>

namespace grisal::dsp
{
namespace
{
// Alpha sin w / 1.414.
constexpr double butterworthQ = 0.707;

BiquadCoefficients highPass (double frequency, double rate) noexcept
{
    return BiquadCoefficients::highPass (std::max (frequency, 5.0), butterworthQ, rate);
}

BiquadCoefficients lowPass (double frequency, double rate) noexcept
{
    return BiquadCoefficients::lowPass (std::max (frequency, 10.0), butterworthQ, rate);
}

float rampAt (float start, float end, int index, int count) noexcept
{
    // The first sample gets start and the last gets end: 0 to 1 over five samples gives 0, 0.25,
    // 0.5, 0.75, 1. The count check avoids dividing by zero for a single sample.
    return count < 2 ? start : start + static_cast<float> (index) * (end - start) / static_cast<float> (count - 1);
}
} // namespace

void BoostDrive::prepare (double newSampleRate, int newMaxBlock)
{
    sampleRate = newSampleRate;
    // The factor must match the 4 * n of the span methods, because the filters in their
    // oversampled loops are designed for this rate.
    oversampledRate = 4.0 * newSampleRate;
    preOversampler.prepare (1, newMaxBlock, 2);
    postOversampler.prepare (1, newMaxBlock, 2);
    for (auto* blocker : { &preInputDc, &preOutputDc, &postOutputDc })
        blocker->pole = 0.995f;
    for (auto& stage : stages)
        stage.dc.pole = 0.995f;
    // Reads both rates, so it has to follow their assignment.
    configure();
    clear();
}

void BoostDrive::clear() noexcept
{
    for (auto* blocker : { &preInputDc, &preOutputDc, &postOutputDc })
        blocker->reset();
    for (auto* section : { &preInputCut, &prePresence, &preOutputCut, &postInputCut, &postHighCut, &postShelf })
        section->reset();
    for (auto& stage : stages)
    {
        stage.clipper.reset();
        stage.dc.reset();
        stage.lowCut.reset();
        stage.highCut.reset();
    }
    postClipper.reset();
    preOversampler.reset();
    postOversampler.reset();
}

void BoostDrive::configure() noexcept
{
    const double a = amount;
    const double base = sampleRate;
    const double over = oversampledRate;

    // At amount 1 the low cut sits at 52 Hz and the presence lift is 3.5 dB. At 0 the lift is 0
    // dB, where the peaking design passes the signal unchanged.
    preInputCut.c = highPass (18.0 + 34.0 * a, base);
    prePresence.c = BiquadCoefficients::peaking (2400.0, 0.8, 3.5 * a, base);
    constexpr std::array<double, 3> lowCutPerAmount { 60.0, 77.0, 100.0 };
    constexpr std::array<double, 3> highCutPerAmount { 9000.0, 11000.0, 12500.0 };
    for (size_t k = 0; k < stages.size(); ++k)
    {
        // These run inside the oversampled loop and so need the higher rate. At amount 1 the third
        // stage keeps roughly 118 Hz to 7500 Hz.
        stages[k].lowCut.c = highPass (18.0 + lowCutPerAmount[k] * a, over);
        stages[k].highCut.c = lowPass (20000.0 - highCutPerAmount[k] * a, over);
    }
    preOutputCut.c = lowPass (20000.0 - 10500.0 * a, base);

    postInputCut.c = highPass (18.0 + 27.0 * a, base);
    postHighCut.c = lowPass (20000.0 - 11500.0 * a, over);
    postShelf.c = BiquadCoefficients::lowShelf (150.0, 0.9, 1.5 * a, base);
}

float BoostDrive::makeupGain (float amountValue) noexcept
{
    const float a = std::clamp (amountValue, 0.0f, 1.0f);
    const float x = 10.0f * a;
    // Stopping at 9 keeps v + 1 within the eleven used entries; amount 1 then reads entry 10 with
    // a fraction of 1. Amount 0.25 gives x = 2.5 and lands halfway between 2.4 and 3.6 dB, at 3
    // dB.
    const int v = std::clamp (static_cast<int> (x), 0, 9);
    const auto entry = [] (int i) { return kDriveMakeupDb[static_cast<size_t> (i)]; };
    const float makeupDb = entry (v) + (entry (v + 1) - entry (v)) * (x - static_cast<float> (v));
    // The factors are the kStageGain values minus one, in another order, so a change there must be
    // repeated here. Dividing by them takes out the linear gain of the three stages, 12.236 at
    // amount 1.
    const float stageGains = (1.0f + 1.8f * amountValue) * (1.0f + 0.9f * amountValue) * (1.0f + 1.3f * amountValue);
    return 1.6f * std::pow (10.0f, makeupDb / 20.0f) / std::max (stageGains, 0.001f);
}

float BoostDrive::postTrim (float amountValue) noexcept
{
    // The divisor is the gain applied ahead of the post clipper, so the two 0.45 values belong
    // together.
    return 1.15f / (1.0f + 0.45f * amountValue);
}

float BoostDrive::amountAt (int index, int count) const noexcept
{
    return rampAt (previousAmount, amount, index, count);
}

void BoostDrive::processPre (float* samples, int n) noexcept
{
    if (preOversampler.isPrepared())
        inPieces (samples, n, &BoostDrive::processPreSpan);
}

void BoostDrive::processPost (float* samples, int n) noexcept
{
    if (postOversampler.isPrepared())
        inPieces (samples, n, &BoostDrive::processPostSpan);
}

void BoostDrive::inPieces (float* samples, int n, void (BoostDrive::*span) (float*, int) noexcept) noexcept
{
    // Serves both halves, since both oversamplers are prepared with the same block size.
    const int piece = preOversampler.maxBlock();
    if (n <= piece)
    {
        if (n >= 1)
            (this->*span) (samples, n);
        return;
    }
    // Longer spans than prepared for run in pieces, the amount gliding across the whole span.
    const float start = previousAmount, end = amount;
    // Adjoining pieces share their boundary value, so the ramp has no step: 1000 samples in pieces
    // of 400, going from 0 to 1, run 0 to 0.4, 0.4 to 0.8 and 0.8 to 1.
    const auto amountAtSample = [&] (int i)
    { return start + (end - start) * static_cast<float> (i) / static_cast<float> (n); };
    for (int offset = 0; offset < n; offset += piece)
    {
        const int length = std::min (piece, n - offset);
        previousAmount = amountAtSample (offset);
        amount = amountAtSample (offset + length);
        (this->*span) (samples + offset, length);
    }
    // Restores the ends of the whole span, which the other half still needs.
    previousAmount = start;
    amount = end;
}

void BoostDrive::processPreSpan (float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = prePresence.process (preInputCut.process (preInputDc.process (samples[i])));

    float* channels[] { samples };
    auto up = preOversampler.up (juce::dsp::AudioBlock<const float> (channels, 1, static_cast<size_t> (n)));
    const int oversampled = 4 * n;
    float* x = up.getChannelPointer (0);
    // Stage by stage over the block, each clipper over the whole of it, so that its samples
    // overlap instead of waiting on one another.
    for (size_t k = 0; k < stages.size(); ++k)
    {
        auto& stage = stages[k];
        for (int j = 0; j < oversampled; ++j)
        {
            const float a = amountAt (j, oversampled);
            // At amount 0.5 the third stage has a gain of 1.9 and a bias of 0.05. The bias shifts
            // the signal off centre, so the two half-waves clip differently.
            x[j] = kStageBias[k] * a + ((kStageGain[k] - 1.0f) * a + 1.0f) * x[j];
        }
        stage.clipper.process (x, oversampled);
        // The DC blocker takes out the offset left by the bias before it can reach the next stage.
        for (int j = 0; j < oversampled; ++j)
            x[j] = stage.highCut.process (stage.lowCut.process (stage.dc.process (x[j])));
    }
    juce::dsp::AudioBlock<float> out (channels, 1, static_cast<size_t> (n));
    preOversampler.down (out);

    // makeupGain() is evaluated only at the two ends and ramped linearly, which avoids a power
    // function per sample.
    const float startGain = makeupGain (previousAmount);
    const float endGain = makeupGain (amount);
    for (int i = 0; i < n; ++i)
        samples[i] = preOutputDc.process (preOutputCut.process (samples[i])) * rampAt (startGain, endGain, i, n);
}

void BoostDrive::processPostSpan (float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = postInputCut.process (samples[i]);

    float* channels[] { samples };
    auto up = postOversampler.up (juce::dsp::AudioBlock<const float> (channels, 1, static_cast<size_t> (n)));
    const int oversampled = 4 * n;
    float* x = up.getChannelPointer (0);
    for (int j = 0; j < oversampled; ++j)
    {
        const float a = amountAt (j, oversampled);
        x[j] = (1.0f + 0.45f * a) * x[j] + 0.06f * a;
    }
    postClipper.process (x, oversampled);
    // The high cut has to come before downsampling, as it is designed for the oversampled rate.
    for (int j = 0; j < oversampled; ++j)
        x[j] = postHighCut.process (x[j]);
    juce::dsp::AudioBlock<float> out (channels, 1, static_cast<size_t> (n));
    postOversampler.down (out);

    const float startTrim = postTrim (previousAmount);
    const float endTrim = postTrim (amount);
    // The DC blocker comes first, so the shelf does not lift the offset left by the 0.06 bias.
    for (int i = 0; i < n; ++i)
        samples[i] = postShelf.process (postOutputDc.process (samples[i])) * rampAt (startTrim, endTrim, i, n);
}
} // namespace grisal::dsp
