#include "core/amp/ModelRateIsland.h"

#include "dsp/common/SampleGuard.h"
#include "neural/dsp.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
// Margin of input samples the interpolators keep ahead of the position they read at.
constexpr int queueMargin = 8;

constexpr double butterworthQ[] { 0.5411961, 1.3065629 };

// The framework's five-point Lagrange formula, whose traits class it keeps private.
float lagrangeAt (const float* ring, float offset, int index) noexcept
{
    float result = 0.0f;
    for (int k = 0; k < 5; ++k)
    {
        float term = ring[index];
        for (int j = 0; j < 5; ++j)
            if (j != k)
                term *= (static_cast<float> (j - 2) - offset) * (1.0f / static_cast<float> (j - k));
        result += term;
        if (++index == 5)
            index = 0;
    }
    return result;
}
} // namespace

void ModelRateIsland::Interpolator::reset() noexcept
{
    history.fill (0.0f);
    position = 1.0;
    index = 0;
}

int ModelRateIsland::Interpolator::produce (const float* input, float* output, int numOut, double step) noexcept
{
    int taken = 0;
    for (int i = 0; i < numOut; ++i)
    {
        while (position >= 1.0)
        {
            history[static_cast<size_t> (index)] = input[taken++];
            if (++index == 5)
                index = 0;
            position -= 1.0;
        }
        output[i] = lagrangeAt (history.data(), static_cast<float> (position), index);
        position += step;
    }
    return taken;
}

void ModelRateIsland::Section::makeLowPass (double rate, double cutoff, double q)
{
    const auto design =
        juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, static_cast<float> (cutoff), static_cast<float> (q));
    const auto* c = design->getRawCoefficients();
    b0 = c[0];
    b1 = c[1];
    b2 = c[2];
    a1 = c[3];
    a2 = c[4];
    clearState();
}

double ModelRateIsland::Section::delayAtDc() const noexcept
{
    // The group delay of b(z) / a(z) at z = 1: the centre of mass of each polynomial's taps.
    const double numerator = (static_cast<double> (b1) + 2.0 * b2) / (static_cast<double> (b0) + b1 + b2);
    const double denominator = (static_cast<double> (a1) + 2.0 * a2) / (1.0 + a1 + a2);
    return numerator - denominator;
}

void ModelRateIsland::Section::process (float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float x = samples[i];
        const float y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        samples[i] = y;
    }
}

void ModelRateIsland::prepare (double newHostRate, double newModelRate, int hostBlockSize)
{
    hostRate = newHostRate > 1.0 ? newHostRate : 48000.0;
    modelRate = newModelRate;
    resampling = std::abs (hostRate - modelRate) > 0.5;

    inputQueue.reset();
    outputQueue.reset();
    toModel.reset();
    toHost.reset();
    latency = 0;
    priming = 16;
    downFilters = false;
    upFilters = false;

    if (! resampling)
        return;

    hostPerModel = hostRate / modelRate;
    modelPerHost = modelRate / hostRate;
    const int b = std::max (64, hostBlockSize);
    const int s = static_cast<int> (std::ceil (4.0 * b / hostPerModel)) + 32;
    scratch.assign (static_cast<size_t> (s), 0.0f);
    inputQueue.setCapacity (static_cast<size_t> (8 * b + 64));
    outputQueue.setCapacity (static_cast<size_t> (2 * s + 64));

    if (hostRate < modelRate)
    {
        const int m = static_cast<int> (std::ceil (queueMargin / hostPerModel));
        priming = m >= 4 ? std::min (m, 52) + 12 : 16;
    }
    else
    {
        // The output side asks for ceil(n * model/host) + 8 samples while the input side has
        // produced only floor((n - 8) * model/host): just above the model rate 16 zeros do not
        // cover the difference, the first span would come back silent and the island would run
        // a whole span later than its latency says.
        priming = std::max (16, static_cast<int> (std::ceil (10.0 + queueMargin * modelPerHost)));
    }
    outputQueue.pushZeros (static_cast<size_t> (priming));

    if (hostRate > modelRate)
    {
        downFilters = true;
        const double cutoff = std::min (21500.0, 0.45 * modelRate);
        for (size_t i = 0; i < 4; ++i)
            sections[i].makeLowPass (hostRate, cutoff, butterworthQ[i % 2]);
    }
    else
    {
        upFilters = true;
        const double cutoff = std::min (21500.0, 0.45 * hostRate);
        for (size_t i = 4; i < 6; ++i)
            sections[i].makeLowPass (modelRate, cutoff, butterworthQ[i % 2]);
    }

    if (downFilters)
    {
        // Both interpolators sit two of their input samples behind, and the pre- and post-filter
        // at the host rate add their own delay, which grows with the rate.
        double delay = priming * hostPerModel + 2.0 + 2.0 * hostPerModel;
        for (size_t i = 0; i < 4; ++i)
            delay += sections[i].delayAtDc();
        latency = static_cast<int> (std::lround (delay));
    }
    else
    {
        latency = static_cast<int> (std::lround (priming * hostRate / modelRate)) + 4;
    }
}

void ModelRateIsland::resetHistory() noexcept
{
    toModel.reset();
    toHost.reset();
    inputQueue.reset();
    outputQueue.reset();
    for (auto& section : sections)
        section.clearState();
    if (resampling && outputQueue.capacity() >= static_cast<size_t> (priming))
        outputQueue.pushZeros (static_cast<size_t> (priming));
}

void ModelRateIsland::runModel (neural::DSP& model, float* samples, int n) noexcept
{
    const int chunk = std::max (1, model.mMaxBufferSize);
    for (int offset = 0; offset < n; offset += chunk)
    {
        float* channel = samples + offset;
        model.process (&channel, &channel, std::min (chunk, n - offset));
    }
}

void ModelRateIsland::process (neural::DSP& model, float* samples, int n) noexcept
{
    if (n <= 0)
        return;
    if (resampling)
        resample (model, samples, n);
    else
        runModel (model, samples, n);

    // Bad values from the model would stay in the queues and filters: the island starts again
    // from its priming. A feed-forward model's history is a delay line, which the clean input
    // that follows overwrites.
    grisal::dsp::sampleGuard::recoverIfNotFinite (samples, n, [this] { resetHistory(); });
}

void ModelRateIsland::resample (neural::DSP& model, float* samples, int n) noexcept
{
    if (downFilters)
    {
        sections[0].process (samples, n);
        sections[1].process (samples, n);
    }

    if (inputQueue.freeSpace() < static_cast<size_t> (n))
    {
        std::fill (samples, samples + n, 0.0f);
        return;
    }
    inputQueue.push (samples, static_cast<size_t> (n));

    // Signed: a queue holding fewer than the margin gives no model samples, not a wrapped count.
    const auto available = static_cast<long long> (inputQueue.count()) - queueMargin;
    const auto h = static_cast<int> (std::clamp (static_cast<long long> (std::floor (available / hostPerModel)), 0LL,
                                                 static_cast<long long> (scratch.size())));
    if (h >= 1)
    {
        const int taken = toModel.produce (inputQueue.readPointer(), scratch.data(), h, hostPerModel);
        inputQueue.consume (static_cast<size_t> (taken));

        runModel (model, scratch.data(), h);

        if (upFilters)
        {
            sections[4].process (scratch.data(), h);
            sections[5].process (scratch.data(), h);
        }

        if (outputQueue.freeSpace() < static_cast<size_t> (h))
        {
            std::fill (samples, samples + n, 0.0f);
            return;
        }
        outputQueue.push (scratch.data(), static_cast<size_t> (h));
    }

    const auto needed = static_cast<size_t> (std::ceil (n * modelPerHost)) + queueMargin;
    if (outputQueue.count() < needed)
    {
        std::fill (samples, samples + n, 0.0f);
    }
    else
    {
        const int taken = toHost.produce (outputQueue.readPointer(), samples, n, modelPerHost);
        outputQueue.consume (static_cast<size_t> (taken));
    }

    if (downFilters)
    {
        sections[2].process (samples, n);
        sections[3].process (samples, n);
    }
}

bool ModelRateIsland::copyStateFrom (const ModelRateIsland& other) noexcept
{
    if (resampling != other.resampling)
        return false;
    if (! resampling)
        return true;
    if (hostRate != other.hostRate || modelRate != other.modelRate || priming != other.priming)
        return false;
    if (! inputQueue.copyFrom (other.inputQueue) || ! outputQueue.copyFrom (other.outputQueue))
        return false;
    toModel = other.toModel;
    toHost = other.toHost;
    sections = other.sections;
    return true;
}
