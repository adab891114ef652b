// Real-time factor (seconds of 48 kHz audio per second of one core) of one model per block size.

#include "neural/a2_fast_model.h"
#include "neural/container.h"
#include "neural/model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <xmmintrin.h>

namespace
{
constexpr double kSampleRate = 48000.0;

std::unique_ptr<neural::DSP> load (const char* file)
{
    std::ifstream stream (std::string (KAV_MODEL_FIXTURES_DIR) + "/" + file);
    return neural::get_dsp (nlohmann::json::parse (stream), neural::DspLoadOptions { false });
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

void run (benchmark::State& state, neural::DSP& model)
{
    _mm_setcsr (_mm_getcsr() | 0x8040u); // flush-to-zero and denormals-are-zero, as on the audio thread
    const int block = static_cast<int> (state.range (0));
    model.Reset (kSampleRate, block);
    const auto signal = test_signal (48000);
    std::vector<float> output (static_cast<size_t> (block));
    size_t position = 0;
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
    state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * block / kSampleRate,
                                                     benchmark::Counter::kIsRate);
}

template <int C>
void fixed_shape (benchmark::State& state, const char* file, const neural::wavenet::a2_fast::KernelIsa isa)
{
    if (! neural::wavenet::a2_fast::kernel_isa_available (isa))
    {
        state.SkipWithError ("instruction set not available on this processor");
        return;
    }
    auto model = load (file);
    dynamic_cast<neural::wavenet::a2_fast::A2FastModel<C>&> (*model).SetKernelIsa (isa);
    run (state, *model);
}

void container (benchmark::State& state, const double size)
{
    auto model = load ("container_small_large.nmod");
    dynamic_cast<neural::SlimmableModel&> (*model).SetSlimmableSize (size);
    run (state, *model);
}

using neural::wavenet::a2_fast::KernelIsa;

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

BENCHMARK (BM_FixedShape8)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape3)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape8Portable)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_FixedShape3Portable)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_ContainerSmallest)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (BM_ContainerLargest)->Arg (32)->Arg (64)->Arg (128)->Arg (512);

BENCHMARK_MAIN();
