#pragma once

// The fused layer loop, instantiated once per instruction set by a2_fast_kernels_*.cpp with that
// set's vector type V. V is local to its translation unit, so every instantiation is too and code
// built for one instruction set never stands in for another at link time.

#include "neural/a2_fast_kernels.h"

namespace neural::wavenet::a2_fast
{

template <class V, int C, int K, int F>
inline void a2_layer_frames (const A2LayerView& layer, const float* const* taps, float* stream, float* head,
                             const float* x, const int s)
{
    using R = typename V::reg;
    constexpr int P = V::lanes;

    R acc[F];
    {
        const R bias = V::load (layer.bias);
        const R mixin = V::load (layer.mixin);
#pragma GCC unroll 16
        for (int f = 0; f < F; ++f)
            acc[f] = V::fmadd (mixin, V::set1 (x[s + f]), bias);
    }

    // Every tap reads F consecutive frames of the ring: one weight column, F broadcasts.
#pragma GCC unroll 6
    for (int t = 0; t < K; ++t)
    {
        const float* source = taps[t] + s * P;
#pragma GCC unroll 8
        for (int j = 0; j < C; ++j)
        {
            const R w = V::load (layer.conv + (t * C + j) * P);
#pragma GCC unroll 16
            for (int f = 0; f < F; ++f)
                acc[f] = V::fmadd (w, V::broadcast (source + f * P + j), acc[f]);
        }
    }

    // LeakyReLU as max(z, 0.01 z), then into the head sum and through the 1×1 onto the residual.
    alignas (64) float activations[F * P];
    const R slope = V::set1 (0.01f);
#pragma GCC unroll 16
    for (int f = 0; f < F; ++f)
    {
        const R a = V::max (acc[f], V::mul (acc[f], slope));
        float* h = head + (s + f) * P;
        V::store (h, V::add (V::load (h), a));
        V::store (activations + f * P, a);
    }
    const R ubias = V::load (layer.ubias);
#pragma GCC unroll 16
    for (int f = 0; f < F; ++f)
    {
        float* r = stream + (s + f) * P;
        R sum = V::add (V::load (r), ubias);
#pragma GCC unroll 8
        for (int j = 0; j < C; ++j)
            sum = V::fmadd (V::load (layer.u + j * P), V::broadcast (activations + f * P + j), sum);
        V::store (r, sum);
    }
}

template <class V, int C, int K>
void a2_layer (const A2LayerView& layer, float* stream, float* head, const float* x, const int n)
{
    constexpr int P = V::lanes;
    const float* taps[K];
    for (int t = 0; t < K; ++t)
        taps[t] = layer.ring + ((layer.ring_pos - (K - 1 - t) * layer.dilation) & layer.ring_mask) * P;

    constexpr int F = V::frames;
    int s = 0;
    for (; s + F <= n; s += F)
        a2_layer_frames<V, C, K, F> (layer, taps, stream, head, x, s);
    if constexpr (F > 4)
        for (; s + 4 <= n; s += 4)
            a2_layer_frames<V, C, K, 4> (layer, taps, stream, head, x, s);
    for (; s < n; ++s)
        a2_layer_frames<V, C, K, 1> (layer, taps, stream, head, x, s);
}

template <class V8, class V4> constexpr A2Kernels make_a2_kernels()
{
    return { &a2_layer<V8, 8, 6>, &a2_layer<V8, 8, 15>, &a2_layer<V4, 3, 6>, &a2_layer<V4, 3, 15> };
}

} // namespace neural::wavenet::a2_fast
