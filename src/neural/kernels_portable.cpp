// Baseline x86-64 (SSE2): 4-lane registers and separate multiplies and adds.

#include "neural/a2_fast_layer_kernel.h"
#include "neural/kernel_isa.h"
#include "neural/linear_fir_kernel.h"
#include "neural/lstm_step_kernel.h"

#include <emmintrin.h>

namespace neural
{

namespace
{
// Offers the same operations as the AVX2 type, so one template source serves both sets.
struct Sse2x4
{
    using reg = __m128;
    static constexpr int width = 4;
    // Carries no alignment demand, since fir slides its window one tap at a time.
    static reg load (const float* p) { return _mm_loadu_ps (p); }
    static void store (float* p, reg v) { _mm_storeu_ps (p, v); }
    static reg set1 (float v) { return _mm_set1_ps (v); }
    static reg broadcast (const float* p) { return _mm_set1_ps (*p); }
    // Rounds twice, after the product and after the sum; SSE2 has no fused multiply-add.
    static reg fmadd (reg a, reg b, reg c) { return _mm_add_ps (_mm_mul_ps (a, b), c); }
    static reg add (reg a, reg b) { return _mm_add_ps (a, b); }
    static reg sub (reg a, reg b) { return _mm_sub_ps (a, b); }
    static reg mul (reg a, reg b) { return _mm_mul_ps (a, b); }
    static reg max (reg a, reg b) { return _mm_max_ps (a, b); }
    static reg min (reg a, reg b) { return _mm_min_ps (a, b); }
    static reg div (reg a, reg b) { return _mm_div_ps (a, b); }
    // Clears the sign bit, the one bit set in -0.0f.
    static reg abs (reg a) { return _mm_andnot_ps (_mm_set1_ps (-0.0f), a); }
};

// With four lanes a kSpectrumStep of 8 takes two vectors, and a whole fir block yields 32 outputs.
const Kernels kPortableKernels { wavenet::a2_fast::make_a2_kernels<Sse2x4>(), lstm::make_lstm_kernels<Sse2x4>(),
                                 linear::make_linear_kernels<Sse2x4>() };
} // namespace

const Kernels& portable_kernels()
{
    return kPortableKernels;
}

} // namespace neural
