#pragma once

// The layer and head loops, instantiated once per instruction set by kernels_*.cpp with that
// set's vector type V. V is local to its translation unit, so every instantiation is too and code
// built for one instruction set never stands in for another at link time.
//
// A register holds V::width consecutive frames of one channel. A register block is RB output
// channels by RA vectors of frames: each input vector then serves RB multiply-adds and each
// broadcast weight RA, about 0.7 loads per multiply-add where a frame-per-register layout needs
// more than one.

#include "neural/a2_fast_kernels.h"

namespace neural::wavenet::a2_fast
{

// Hides the pointer from the optimiser, so that weight broadcasts are not hoisted out of the frame
// loop and spilled: with few registers, loading them again is cheaper.
inline const float* opaque (const float* p)
{
    asm("" : "+r"(p));
    return p;
}

// Output channels per register block, and vectors of frames per block: RB × RA accumulators plus
// RA inputs and a weight fit in 16 registers.
template <int C> constexpr int output_rows()
{
    return C % 4 == 0 ? 4 : C;
}

template <int C> constexpr int frame_vectors()
{
    return C == 2 ? 4 : (C == 3 ? 3 : 3);
}

// acc[i][a] += weights[i] × source[a]: RA vectors of one input channel's frames, loaded once, times
// one broadcast weight per output row.
template <class V, int RB, int RA>
inline void multiply_add (typename V::reg (&acc)[RB][RA], const float* weights, const float* source)
{
    using R = typename V::reg;
    R in[RA];
#pragma GCC unroll 4
    for (int a = 0; a < RA; ++a)
        in[a] = V::load (source + a * V::width);
#pragma GCC unroll 4
    for (int i = 0; i < RB; ++i)
    {
        const R weight = V::broadcast (weights + i);
#pragma GCC unroll 4
        for (int a = 0; a < RA; ++a)
            acc[i][a] = V::fmadd (weight, in[a], acc[i][a]);
    }
}

// The view comes by value: as a local it cannot alias the rows being written, so its fields stay in
// registers instead of being read again after every store.
template <class V, int C, int RA>
inline void a2_layer_block (const A2LayerView layer, float* stream, float* head, const int stride, const float* x,
                            const int s)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    constexpr int RB = output_rows<C>();
    constexpr int F = RA * W;
    alignas (64) float activations[C * F];
    const R slope = V::set1 (layer.slope);

    R condition[RA];
#pragma GCC unroll 4
    for (int a = 0; a < RA; ++a)
        condition[a] = V::load (x + s + a * W);

    for (int ib = 0; ib < C; ib += RB)
    {
        R acc[RB][RA];
#pragma GCC unroll 4
        for (int i = 0; i < RB; ++i)
        {
            const R mixin = V::broadcast (layer.mixin + ib + i);
            const R bias = V::broadcast (layer.bias + ib + i);
#pragma GCC unroll 4
            for (int a = 0; a < RA; ++a)
                acc[i][a] = V::fmadd (mixin, condition[a], bias);
        }

        for (int t = 0; t < layer.kernel_size; ++t)
        {
            const int slot = (layer.ring_pos - (layer.kernel_size - 1 - t) * layer.dilation) & layer.ring_mask;
            const float* source = layer.ring + slot + s;
            const float* w = opaque (layer.conv + t * C * C + ib);
#pragma GCC unroll 8
            for (int j = 0; j < C; ++j, source += layer.ring_stride)
                multiply_add<V> (acc, w + j * C, source);
        }

        // LeakyReLU as max(z, slope z), which for slopes in [0, 1] keeps z for z >= 0 (and -0) and
        // passes NaN on.
#pragma GCC unroll 4
        for (int i = 0; i < RB; ++i)
#pragma GCC unroll 4
            for (int a = 0; a < RA; ++a)
            {
                const R activated = V::max (acc[i][a], V::mul (acc[i][a], slope));
                float* h = head + (ib + i) * stride + s + a * W;
                V::store (h, V::add (V::load (h), activated));
                V::store (activations + (ib + i) * F + a * W, activated);
            }
    }

    // The 1×1 reads every activation of a frame, so it follows the whole convolution.
    for (int ib = 0; ib < C; ib += RB)
    {
        R acc[RB][RA];
#pragma GCC unroll 4
        for (int i = 0; i < RB; ++i)
        {
            const R ubias = V::broadcast (layer.ubias + ib + i);
#pragma GCC unroll 4
            for (int a = 0; a < RA; ++a)
                acc[i][a] = V::add (V::load (stream + (ib + i) * stride + s + a * W), ubias);
        }
        const float* u = opaque (layer.u + ib);
#pragma GCC unroll 8
        for (int j = 0; j < C; ++j)
            multiply_add<V> (acc, u + j * C, activations + j * F);
#pragma GCC unroll 4
        for (int i = 0; i < RB; ++i)
#pragma GCC unroll 4
            for (int a = 0; a < RA; ++a)
                V::store (stream + (ib + i) * stride + s + a * W, acc[i][a]);
    }
}

// The frames after the last whole block: one block of `vectors` ≤ RA vectors, reaching into the
// padding.
template <class V, int C, int RA>
inline void a2_layer_rest (const A2LayerView layer, float* stream, float* head, const int stride, const float* x,
                           const int s, const int vectors)
{
    if constexpr (RA > 0)
    {
        if (vectors == RA)
            a2_layer_block<V, C, RA> (layer, stream, head, stride, x, s);
        else
            a2_layer_rest<V, C, RA - 1> (layer, stream, head, stride, x, s, vectors);
    }
}

template <class V, int C>
void a2_layer (const A2LayerView& view, float* stream, float* head, const int stride, const float* x, const int n)
{
    const A2LayerView layer = view;
    constexpr int W = V::width;
    constexpr int RA = frame_vectors<C>();
    static_assert (RA * W <= kPadFrames, "a block may reach kPadFrames past the last frame");
    int s = 0;
    for (; s + RA * W <= n; s += RA * W)
        a2_layer_block<V, C, RA> (layer, stream, head, stride, x, s);
    a2_layer_rest<V, C, RA> (layer, stream, head, stride, x, s, (n - s + W - 1) / W);
}

// Four vectors of frames per block, each with two sums so that the chains of dependent
// multiply-adds stay short.
template <class V, int C> void a2_head (const A2HeadView& head, float* y, const int n)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    constexpr int RA = 4;
    static_assert (RA * W <= kPadFrames, "a block may reach kPadFrames past the last frame");
    const R bias = V::set1 (head.bias);
    const R scale = V::set1 (head.scale);
    for (int s = 0; s < n; s += RA * W)
    {
        R sums[2][RA];
#pragma GCC unroll 4
        for (int a = 0; a < RA; ++a)
            sums[0][a] = sums[1][a] = V::set1 (0.0f);
        for (int t = 0; t < head.kernel_size; ++t)
        {
            const int slot = (head.ring_pos - (head.kernel_size - 1 - t)) & head.ring_mask;
            const float* source = head.ring + slot + s;
#pragma GCC unroll 8
            for (int j = 0; j < C; ++j, source += head.ring_stride)
            {
                const R weight = V::broadcast (head.weights + t * C + j);
#pragma GCC unroll 4
                for (int a = 0; a < RA; ++a)
                    sums[j % 2][a] = V::fmadd (weight, V::load (source + a * W), sums[j % 2][a]);
            }
        }
        // The last block's frames past n go to a scratch block, not past the caller's buffer.
        alignas (64) float last[RA * W];
        float* target = s + RA * W <= n ? y + s : last;
#pragma GCC unroll 4
        for (int a = 0; a < RA; ++a)
            V::store (target + a * W, V::mul (V::add (V::add (sums[0][a], sums[1][a]), bias), scale));
        if (target == last)
            for (int f = 0; f < n - s; ++f)
                y[s + f] = last[f];
    }
}

template <class V> constexpr A2Kernels make_a2_kernels()
{
    return { { { &a2_layer<V, 2>, &a2_head<V, 2> },
               { &a2_layer<V, 3>, &a2_head<V, 3> },
               { &a2_layer<V, 4>, &a2_head<V, 4> },
               { &a2_layer<V, 8>, &a2_head<V, 8> } } };
}

} // namespace neural::wavenet::a2_fast
