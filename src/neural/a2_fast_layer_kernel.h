#pragma once

// The fused layer loop, instantiated once per instruction set by a2_fast_kernels_*.cpp with that
// set's vector type V. V is local to its translation unit, so every instantiation is too and code
// built for one instruction set never stands in for another at link time.

#include "neural/a2_fast_kernels.h"

namespace neural::wavenet::a2_fast
{

// Hides the pointer from the optimiser, so that broadcasts are not hoisted across row blocks and
// spilled: with few registers, loading them again is cheaper.
inline const float* opaque (const float* p)
{
    asm("" : "+r"(p));
    return p;
}

// F frames starting at s. Frames hold P lanes; a vector register holds V::width of them, so a
// frame is P / V::width row blocks, each computed on its own to keep F accumulators in registers.
template <class V, int P, int C, int K, int F>
inline void a2_layer_frames (const A2LayerView& layer, const float* const* taps, float* stream, float* head,
                             const float* x, const int s)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    alignas (64) float activations[F * P];
    const R slope = V::set1 (0.01f);

    for (int b = 0; b < P; b += W)
    {
        R acc[F];
        {
            const R bias = V::load (layer.bias + b);
            const R mixin = V::load (layer.mixin + b);
#pragma GCC unroll 16
            for (int f = 0; f < F; ++f)
                acc[f] = V::fmadd (mixin, V::set1 (x[s + f]), bias);
        }

        // Every tap reads F consecutive frames of the ring: one weight column, F broadcasts.
#pragma GCC unroll 6
        for (int t = 0; t < K; ++t)
        {
            const float* source = opaque (taps[t] + s * P);
#pragma GCC unroll 8
            for (int j = 0; j < C; ++j)
            {
                const R w = V::load (layer.conv + (t * C + j) * P + b);
#pragma GCC unroll 16
                for (int f = 0; f < F; ++f)
                    acc[f] = V::fmadd (w, V::broadcast (source + f * P + j), acc[f]);
            }
        }

        // LeakyReLU as max(z, 0.01 z), which keeps z for z >= 0 (and -0) and passes NaN on.
#pragma GCC unroll 16
        for (int f = 0; f < F; ++f)
        {
            const R a = V::max (acc[f], V::mul (acc[f], slope));
            float* h = head + (s + f) * P + b;
            V::store (h, V::add (V::load (h), a));
            V::store (activations + f * P + b, a);
        }
    }

    // The 1×1 reads all activations of a frame before the frame's residual changes.
    for (int b = 0; b < P; b += W)
    {
        const R ubias = V::load (layer.ubias + b);
#pragma GCC unroll 16
        for (int f = 0; f < F; ++f)
        {
            float* r = stream + (s + f) * P + b;
            R sum = V::add (V::load (r), ubias);
#pragma GCC unroll 8
            for (int j = 0; j < C; ++j)
                sum = V::fmadd (V::load (layer.u + j * P + b), V::broadcast (activations + f * P + j), sum);
            V::store (r, sum);
        }
    }
}

template <class V, int P, int C, int K>
void a2_layer (const A2LayerView& layer, float* stream, float* head, const float* x, const int n)
{
    const float* taps[K];
    for (int t = 0; t < K; ++t)
        taps[t] = layer.ring + ((layer.ring_pos - (K - 1 - t) * layer.dilation) & layer.ring_mask) * P;

    constexpr int F = V::frames;
    int s = 0;
    for (; s + F <= n; s += F)
        a2_layer_frames<V, P, C, K, F> (layer, taps, stream, head, x, s);
    if constexpr (F > 4)
        for (; s + 4 <= n; s += 4)
            a2_layer_frames<V, P, C, K, 4> (layer, taps, stream, head, x, s);
    for (; s < n; ++s)
        a2_layer_frames<V, P, C, K, 1> (layer, taps, stream, head, x, s);
}

// V8 serves the 8-channel frames, V4 the 3-channel frames of 4 lanes.
template <class V8, class V4> constexpr A2Kernels make_a2_kernels()
{
    return { &a2_layer<V8, 8, 8, 6>, &a2_layer<V8, 8, 8, 15>, &a2_layer<V4, 4, 3, 6>, &a2_layer<V4, 4, 3, 15> };
}

} // namespace neural::wavenet::a2_fast
