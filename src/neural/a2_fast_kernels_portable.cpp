// Baseline x86-64 (SSE2): 4-lane registers; an 8-channel frame is two row blocks.

#include "neural/a2_fast_layer_kernel.h"

#include <emmintrin.h>

namespace neural::wavenet::a2_fast
{

namespace
{
// With three vectors per block, a 64-frame piece takes five blocks of 12 frames and one single
// vector for the remaining 4.
struct Sse2x4
{
    using reg = __m128;
    static constexpr int width = 4;
    static constexpr int frames = 8;
    static reg load (const float* p) { return _mm_loadu_ps (p); }
    static void store (float* p, reg v) { _mm_storeu_ps (p, v); }
    static reg set1 (float v) { return _mm_set1_ps (v); }
    static reg broadcast (const float* p) { return _mm_set1_ps (*p); }
    // SSE2 has no fused multiply-add, so the product is rounded before the addition and results
    // can differ in the last bits from the FMA loops.
    static reg fmadd (reg a, reg b, reg c) { return _mm_add_ps (_mm_mul_ps (a, b), c); }
    static reg add (reg a, reg b) { return _mm_add_ps (a, b); }
    static reg mul (reg a, reg b) { return _mm_mul_ps (a, b); }
    static reg max (reg a, reg b) { return _mm_max_ps (a, b); }
};

constexpr A2Kernels kPortableKernels = make_a2_kernels<Sse2x4, Sse2x4>();
} // namespace

const A2Kernels& a2_fast_kernels_portable()
{
    return kPortableKernels;
}

} // namespace neural::wavenet::a2_fast
