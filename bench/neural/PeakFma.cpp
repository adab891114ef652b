// Compiled with AVX2 and FMA, the instruction set of the fast path; reached only when the
// processor has both.
#include "PeakFma.h"

#include <immintrin.h>

#include <chrono>

namespace kav::bench
{

double peak_fma_flops (const double seconds)
{
    // Twelve independent chains keep both multiply-add pipes busy past their latency; all stay in
    // registers, so this is the core's arithmetic ceiling.
    __m256 acc[12];
    for (int i = 0; i < 12; ++i)
        acc[i] = _mm256_set1_ps (0.001f * static_cast<float> (i));
    const __m256 a = _mm256_set1_ps (0.999999f), b = _mm256_set1_ps (1e-7f);
    constexpr long kInner = 1 << 16;
    long rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    do
    {
        for (long k = 0; k < kInner; ++k)
#pragma GCC unroll 12
            for (int i = 0; i < 12; ++i)
                acc[i] = _mm256_fmadd_ps (acc[i], a, b);
        ++rounds;
        elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    } while (elapsed < seconds);
    __m256 sum = acc[0];
    for (int i = 1; i < 12; ++i)
        sum = _mm256_add_ps (sum, acc[i]);
    volatile float sink = _mm256_cvtss_f32 (sum);
    (void) sink;
    // 12 registers × 8 lanes × 2 operations per multiply-add.
    return static_cast<double> (rounds) * kInner * 12 * 8 * 2 / elapsed;
}

} // namespace kav::bench
