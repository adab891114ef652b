#pragma once

// The filter loops, instantiated once per instruction set by kernels_*.cpp with that set's vector
// type V (local to its translation unit, as for the layer loops).

#include "neural/linear_kernels.h"

namespace neural::linear
{

// RA vectors of consecutive outputs: every tap is one broadcast and RA multiply-adds.
template <class V, int RA>
inline void fir_block (const float* reversed, const int count, const float* x, float* y, const int s)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    R acc[RA];
#pragma GCC unroll 8
    for (int a = 0; a < RA; ++a)
        acc[a] = V::set1 (0.0f);
    const float* window = x + s - count + 1;
    for (int k = 0; k < count; ++k)
    {
        const R tap = V::broadcast (reversed + k);
#pragma GCC unroll 8
        for (int a = 0; a < RA; ++a)
            acc[a] = V::fmadd (tap, V::load (window + k + a * W), acc[a]);
    }
#pragma GCC unroll 8
    for (int a = 0; a < RA; ++a)
        V::store (y + s + a * W, acc[a]);
}

// One output as a dot product along the taps: four vector sums, then the lanes and the last taps.
template <class V> inline float fir_one (const float* reversed, const int count, const float* window)
{
    using R = typename V::reg;
    constexpr int W = V::width;
    R acc[4] = { V::set1 (0.0f), V::set1 (0.0f), V::set1 (0.0f), V::set1 (0.0f) };
    int k = 0;
    for (; k + 4 * W <= count; k += 4 * W)
#pragma GCC unroll 4
        for (int a = 0; a < 4; ++a)
            acc[a] = V::fmadd (V::load (reversed + k + a * W), V::load (window + k + a * W), acc[a]);
    alignas (64) float lanes[W];
    V::store (lanes, V::add (V::add (acc[0], acc[1]), V::add (acc[2], acc[3])));
    float sum = 0.0f;
    for (int lane = 0; lane < W; ++lane)
        sum += lanes[lane];
    for (; k < count; ++k)
        sum += reversed[k] * window[k];
    return sum;
}

// Whole blocks of eight vectors keep eight chains of multiply-adds in flight; the outputs after
// the last block run one by one, so nothing past n is read or written.
template <class V> void fir (const float* reversed, const int count, const float* x, float* y, const int n)
{
    constexpr int W = V::width;
    int s = 0;
    for (; s + 8 * W <= n; s += 8 * W)
        fir_block<V, 8> (reversed, count, x, y, s);
    for (; s < n; ++s)
        y[s] = fir_one<V> (reversed, count, x + s - count + 1);
}

template <class V>
void spectral_mac (float* acc_re, float* acc_im, const float* a_re, const float* a_im, const float* b_re,
                   const float* b_im, const int count)
{
    using R = typename V::reg;
    for (int k = 0; k < count; k += V::width)
    {
        const R ar = V::load (a_re + k), ai = V::load (a_im + k), br = V::load (b_re + k), bi = V::load (b_im + k);
        V::store (acc_re + k, V::fmadd (ar, br, V::sub (V::load (acc_re + k), V::mul (ai, bi))));
        V::store (acc_im + k, V::fmadd (ar, bi, V::fmadd (ai, br, V::load (acc_im + k))));
    }
}

template <class V> constexpr LinearKernels make_linear_kernels()
{
    static_assert (kSpectrumStep % V::width == 0, "spectra are whole vectors");
    return { &fir<V>, &spectral_mac<V> };
}

} // namespace neural::linear
