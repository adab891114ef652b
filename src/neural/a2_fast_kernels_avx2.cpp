// Compiled with AVX2 and FMA enabled; reached only when the processor has both.

#include "neural/a2_fast_layer_kernel.h"

#include <immintrin.h>

namespace neural::wavenet::a2_fast
{

namespace
{
// The vector operations the layer and head loops are written against, here with eight frames per
// register. Four such vectors make 32 frames, exactly kPadFrames, so a wider register would need
// more padding.
struct Avx2x8
{
    using reg = __m256;
    static constexpr int width = 8;
    static constexpr int frames = 8;
    // Unaligned, because a tap can start at any slot of the ring.
    static reg load (const float* p) { return _mm256_loadu_ps (p); }
    static void store (float* p, reg v) { _mm256_storeu_ps (p, v); }
    static reg set1 (float v) { return _mm256_set1_ps (v); }
    static reg broadcast (const float* p) { return _mm256_broadcast_ss (p); }
    static reg fmadd (reg a, reg b, reg c) { return _mm256_fmadd_ps (a, b, c); }
    static reg add (reg a, reg b) { return _mm256_add_ps (a, b); }
    static reg mul (reg a, reg b) { return _mm256_mul_ps (a, b); }
    // The loops pass z and slope × z: for z = -2 and slope 0.01 the larger is -0.02, which is the
    // LeakyReLU result.
    static reg max (reg a, reg b) { return _mm256_max_ps (a, b); }
};

// Half the width, but still with fused multiply-add, so a partly filled last vector computes at
// most three surplus frames instead of seven.
struct Fma4
{
    using reg = __m128;
    static constexpr int width = 4;
    static constexpr int frames = 8;
    static reg load (const float* p) { return _mm_loadu_ps (p); }
    static void store (float* p, reg v) { _mm_storeu_ps (p, v); }
    static reg set1 (float v) { return _mm_set1_ps (v); }
    static reg broadcast (const float* p) { return _mm_broadcast_ss (p); }
    static reg fmadd (reg a, reg b, reg c) { return _mm_fmadd_ps (a, b, c); }
    static reg add (reg a, reg b) { return _mm_add_ps (a, b); }
    static reg mul (reg a, reg b) { return _mm_mul_ps (a, b); }
    static reg max (reg a, reg b) { return _mm_max_ps (a, b); }
};

constexpr A2Kernels kAvx2Kernels = make_a2_kernels<Avx2x8, Fma4>();
} // namespace

// The table is a compile-time constant, so the reference stays valid for the whole run.
const A2Kernels& a2_fast_kernels_avx2()
{
    return kAvx2Kernels;
}

} // namespace neural::wavenet::a2_fast
