// Real-time factor (seconds of 48 kHz audio per second of one core) of one model per block size;
// for the WaveNets also the floating-point rate and its fraction of the core's peak multiply-add
// rate, measured in the same run next to each of them.

#include "neural/a2_fast_model.h"
#include "neural/activations.h"
#include "neural/container.h"
#include "neural/model.h"

#include "PeakFma.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <xmmintrin.h>

namespace
{
constexpr double kSampleRate = 48000.0;

nlohmann::json fixture (const char* file)
{
    std::ifstream stream (std::string (KAV_MODEL_FIXTURES_DIR) + "/" + file);
    return nlohmann::json::parse (stream);
}

std::unique_ptr<neural::DSP> load (const nlohmann::json& document)
{
    return neural::get_dsp (document, neural::DspLoadOptions { false });
}

std::unique_ptr<neural::DSP> load (const char* file)
{
    return load (fixture (file));
}

// The core's peak multiply-add rate now, 0 without AVX2 and FMA. A shared machine's clock and load
// drift over a run, so it is measured next to each benchmark rather than once.
double peak_flops_now()
{
    return neural::kernel_isa_available (neural::KernelIsa::Avx2Fma) ? kav::bench::peak_fma_flops (0.1) : 0.0;
}

// Operations per sample of the fixed 23-layer shape with C channels: per layer the dilated
// convolution, input mixin, activation sum and 1×1 with bias; then the head. A multiply-add counts 2.
double fixed_shape_flops (const int c)
{
    double flops = 2.0 * c;
    for (const int k : neural::wavenet::a2_fast::kKernelSizes)
        flops += 2.0 * c * c * k + 2.0 * c + 2.0 * c * c + 3.0 * c;
    return flops + 2.0 * 16 * c + 2.0;
}

// A decaying plucked-string-like signal around -12 dBFS, so the model sees guitar-like levels.
std::vector<float> test_signal (const size_t length)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i % 24000) / kSampleRate;
        signal[i] = static_cast<float> (
            0.25 * std::exp (-4.0 * t) * (std::sin (2.0 * M_PI * 110.0 * t) + 0.3 * std::sin (2.0 * M_PI * 330.0 * t)));
    }
    return signal;
}

void run (benchmark::State& state, neural::DSP& model, const double flops_per_sample = 0.0)
{
    _mm_setcsr (_mm_getcsr() | 0x8040u); // flush-to-zero and denormals-are-zero, as on the audio thread
    const int block = static_cast<int> (state.range (0));
    model.Reset (kSampleRate, block);
    const auto signal = test_signal (48000);
    std::vector<float> output (static_cast<size_t> (block));
    size_t position = 0;
    const double peak_before = flops_per_sample > 0.0 ? peak_flops_now() : 0.0;
    for (auto _ : state)
    {
        if (position + static_cast<size_t> (block) > signal.size())
            position = 0;
        float* in = const_cast<float*> (signal.data() + position);
        float* out = output.data();
        model.process (&in, &out, block);
        benchmark::DoNotOptimize (output.data());
        position += static_cast<size_t> (block);
    }
    const double samples = static_cast<double> (state.iterations()) * block;
    state.counters["realtime"] = benchmark::Counter (samples / kSampleRate, benchmark::Counter::kIsRate);
    if (flops_per_sample > 0.0)
    {
        state.counters["GFLOPS"] = benchmark::Counter (samples * flops_per_sample * 1e-9, benchmark::Counter::kIsRate);
        // The higher of the peaks just before and just after: the fraction errs low, not high.
        const double peak = std::max (peak_before, peak_flops_now());
        if (peak > 0.0)
            state.counters["of_peak"] =
                benchmark::Counter (samples * flops_per_sample / peak, benchmark::Counter::kIsRate);
    }
}

template <int C> void fixed_shape (benchmark::State& state, const char* file, const neural::KernelIsa isa)
{
    if (! neural::kernel_isa_available (isa))
    {
        state.SkipWithError ("instruction set not available on this processor");
        return;
    }
    auto model = load (file);
    dynamic_cast<neural::wavenet::a2_fast::A2FastModel<C>&> (*model).SetKernelIsa (isa);
    run (state, *model, fixed_shape_flops (C));
}

// The fixed shape without "bottleneck" is built as the general WaveNet.
nlohmann::json general_fixed_shape (const int channels)
{
    auto document = fixture (channels == 8 ? "a2_c8_seed1.nmod" : "a2_c3_seed2.nmod");
    document["config"]["layers"][0].erase ("bottleneck");
    return document;
}

void general (benchmark::State& state, const int channels)
{
    auto model = load (general_fixed_shape (channels));
    run (state, *model, fixed_shape_flops (channels));
}

// The 8-channel fixed shape's 23 layers as a slimmable WaveNet that may be cut to 2, 4 or 8
// channels; cuts need a pointwise head, so its head has kernel size 1.
void slimmable (benchmark::State& state, const double size, const int channels)
{
    auto document = general_fixed_shape (8);
    auto& array = document["config"]["layers"][0];
    array["head"]["kernel_size"] = 1;
    array["slimmable"] = { { "method", "slice_channels_uniform" },
                           { "kwargs", { { "allowed_channels", { 2, 4, 8 } } } } };
    auto& weights = document["weights"];
    const float scale = weights.back().get<float>();
    weights.erase (weights.end() - 16 * 8 - 2, weights.end());
    for (int j = 0; j < 8; ++j)
        weights.push_back (0.1 * (j % 3 - 1));
    weights.push_back (0.0); // head bias
    weights.push_back (scale);
    auto model = load (document);
    dynamic_cast<neural::SlimmableModel&> (*model).SetSlimmableSize (size);
    run (state, *model, fixed_shape_flops (channels) - 2.0 * 15 * channels);
}

std::vector<float> random_weights (const size_t count, const float scale)
{
    std::vector<float> weights (count);
    unsigned state = 12345;
    for (auto& w : weights)
    {
        state = state * 1664525u + 1013904223u;
        w = scale * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }
    return weights;
}

void lstm (benchmark::State& state, const int hidden)
{
    neural::activations::Activation::enable_fast_tanh(); // as the processor's preparation does
    const nlohmann::json config { { "num_layers", 1 }, { "input_size", 1 }, { "hidden_size", hidden } };
    const auto count = static_cast<size_t> (4 * hidden * (1 + hidden) + 6 * hidden + hidden + 1);
    auto model = load (nlohmann::json { { "version", "0.5.4" },
                                        { "architecture", "LSTM" },
                                        { "config", config },
                                        { "weights", random_weights (count, 0.3f) } });
    run (state, *model);
}

void linear (benchmark::State& state, const int taps)
{
    const nlohmann::json config { { "receptive_field", taps }, { "bias", false } };
    auto model = load (nlohmann::json { { "version", "0.5.4" },
                                        { "architecture", "Linear" },
                                        { "config", config },
                                        { "weights", random_weights (static_cast<size_t> (taps), 0.01f) } });
    run (state, *model);
}

void container (benchmark::State& state, const double size)
{
    auto model = load ("container_small_large.nmod");
    dynamic_cast<neural::SlimmableModel&> (*model).SetSlimmableSize (size);
    run (state, *model);
}

using neural::KernelIsa;

void BM_FixedShape8 (benchmark::State& s)
{
    fixed_shape<8> (s, "a2_c8_seed1.nmod", KernelIsa::Avx2Fma);
}
void BM_FixedShape3 (benchmark::State& s)
{
    fixed_shape<3> (s, "a2_c3_seed2.nmod", KernelIsa::Avx2Fma);
}
void BM_FixedShape8Portable (benchmark::State& s)
{
    fixed_shape<8> (s, "a2_c8_seed1.nmod", KernelIsa::Portable);
}
void BM_FixedShape3Portable (benchmark::State& s)
{
    fixed_shape<3> (s, "a2_c3_seed2.nmod", KernelIsa::Portable);
}
void BM_ContainerSmallest (benchmark::State& s)
{
    container (s, 0.0);
}
void BM_ContainerLargest (benchmark::State& s)
{
    container (s, 1.0);
}
} // namespace

void BM_GeneralWaveNet8 (benchmark::State& s)
{
    general (s, 8);
}
void BM_GeneralWaveNet3 (benchmark::State& s)
{
    general (s, 3);
}
void BM_SlimmableSmallest (benchmark::State& s)
{
    slimmable (s, 0.0, 2);
}
void BM_SlimmableLargest (benchmark::State& s)
{
    slimmable (s, 1.0, 8);
}
void BM_LSTM16 (benchmark::State& s)
{
    lstm (s, 16);
}
void BM_LSTM32 (benchmark::State& s)
{
    lstm (s, 32);
}
void BM_Linear8192 (benchmark::State& s)
{
    linear (s, 8192);
}

BENCHMARK (BM_FixedShape8)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape3)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape8Portable)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape3Portable)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_ContainerSmallest)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_ContainerLargest)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_GeneralWaveNet8)->Arg (64)->Arg (512);
BENCHMARK (BM_GeneralWaveNet3)->Arg (64);
BENCHMARK (BM_SlimmableSmallest)->Arg (64);
BENCHMARK (BM_SlimmableLargest)->Arg (64);
BENCHMARK (BM_LSTM16)->Arg (64);
BENCHMARK (BM_LSTM32)->Arg (64);
BENCHMARK (BM_Linear8192)->Arg (64);

BENCHMARK_MAIN();
