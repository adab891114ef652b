#pragma once

namespace neural::linear
{

// y[t] = Σ_{k < count} reversed[k] × x[t − count + 1 + k] for t < n: a filter of `count` taps,
// given last tap first, over a signal whose count − 1 samples before x are readable.
using FirKernel = void (*) (const float* reversed, int count, const float* x, float* y, int n);

// acc += a × b over `count` complex values stored apart as real and imaginary parts; count is a
// multiple of kSpectrumStep.
using SpectralMacKernel = void (*) (float* acc_re, float* acc_im, const float* a_re, const float* a_im,
                                    const float* b_re, const float* b_im, int count);

inline constexpr int kSpectrumStep = 8;

struct LinearKernels
{
    FirKernel fir;
    SpectralMacKernel spectral_mac;
};

} // namespace neural::linear
