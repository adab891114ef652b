#pragma once

#include "core/amp/FixedSampleFifo.h"

#include <array>
#include <vector>

namespace neural
{
class DSP;
}

// Runs one channel of one amp model at the model's rate whatever the host rate: the span is
// resampled to the model rate, processed in chunks no larger than the model's largest block and
// resampled back, returning exactly as many samples as it received after a fixed latency. Within
// 0.5 Hz of the model rate it only chunks the model calls.
class ModelRateIsland
{
public:
    // Five-point Lagrange interpolation driven one output sample at a time.
    struct Interpolator
    {
        std::array<float, 5> history {};
        double position = 1.0;
        int index = 0;

        void reset() noexcept;
        // Writes numOut samples stepping by step through the input; returns the input samples taken.
        int produce (const float* input, float* output, int numOut, double step) noexcept;
    };

    // A second-order section in transposed direct form II, state copyable without allocation.
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float s1 = 0.0f, s2 = 0.0f;

        void makeLowPass (double rate, double cutoff, double q);
        void clearState() noexcept { s1 = s2 = 0.0f; }
        // Samples of delay at low frequencies.
        double delayAtDc() const noexcept;
        void process (float* samples, int n) noexcept;
    };

    // Configures for the rates and the host's largest span and resets; allocates.
    void prepare (double hostRate, double modelRate, int hostBlockSize);

    // Clears all running state and queues the priming zeros again.
    void resetHistory() noexcept;

    // Replaces the n samples by the model's output, delayed by getLatency() samples. A span
    // longer than the prepared block size comes back silent, and so does one in which the model
    // or the island turned out values that are not finite (the island then starts afresh).
    void process (neural::DSP& model, float* samples, int n) noexcept;

    // Takes over the other island's running state; false when the two are configured
    // differently (the input queue may then already have been copied).
    bool copyStateFrom (const ModelRateIsland& other) noexcept;

    bool isResampling() const noexcept { return resampling; }
    int getLatency() const noexcept { return latency; }
    int getPriming() const noexcept { return priming; }
    double getHostRate() const noexcept { return hostRate; }

    // Runs the model in place in chunks of at most its largest block.
    static void runModel (neural::DSP& model, float* samples, int n) noexcept;

private:
    void resample (neural::DSP& model, float* samples, int n) noexcept;

    bool resampling = false;
    double hostRate = 48000.0;
    double modelRate = 48000.0;
    double hostPerModel = 1.0;
    double modelPerHost = 1.0;
    Interpolator toModel;
    Interpolator toHost;
    std::array<Section, 6> sections {};
    bool downFilters = false;
    bool upFilters = false;
    grisal::dsp::FixedSampleFifo inputQueue;
    grisal::dsp::FixedSampleFifo outputQueue;
    std::vector<float> scratch;
    int latency = 0;
    int priming = 16;
};
