// Compiled with AVX2 and FMA enabled; reached only when the processor has both.

#include "neural/a2_fast_layer_kernel.h"
#include "neural/kernel_isa.h"
#include "neural/linear_fir_kernel.h"
#include "neural/lstm_step_kernel.h"

#include <immintrin.h>

namespace neural
{

namespace
{
// Lane operations for the loop templates, eight floats at a time.
struct Avx2x8
{
    using reg = __m256;
    static constexpr int width = 8;
    static reg load (const float* p) { return _mm256_loadu_ps (p); }
    static void store (float* p, reg v) { _mm256_storeu_ps (p, v); }
    static reg set1 (float v) { return _mm256_set1_ps (v); }
    static reg broadcast (const float* p) { return _mm256_broadcast_ss (p); }
    // Fused, so a × b + c is rounded once and the last bits can differ from the portable set.
    static reg fmadd (reg a, reg b, reg c) { return _mm256_fmadd_ps (a, b, c); }
    static reg add (reg a, reg b) { return _mm256_add_ps (a, b); }
    static reg sub (reg a, reg b) { return _mm256_sub_ps (a, b); }
    static reg mul (reg a, reg b) { return _mm256_mul_ps (a, b); }
    static reg max (reg a, reg b) { return _mm256_max_ps (a, b); }
    static reg min (reg a, reg b) { return _mm256_min_ps (a, b); }
    static reg div (reg a, reg b) { return _mm256_div_ps (a, b); }
    // -0.0f has just the sign bit set, so and-not clears it: -1.5 becomes 1.5.
    static reg abs (reg a) { return _mm256_andnot_ps (_mm256_set1_ps (-0.0f), a); }
};

// Eight lanes make one kSpectrumStep a single vector, and one whole fir block 64 outputs.
const Kernels kAvx2Kernels { wavenet::a2_fast::make_a2_kernels<Avx2x8>(), lstm::make_lstm_kernels<Avx2x8>(),
                             linear::make_linear_kernels<Avx2x8>() };
} // namespace

const Kernels& avx2_kernels()
{
    return kAvx2Kernels;
}

} // namespace neural
