/*
 * Appends each block of head-sum rows to a history ring, then lets the selected kernel convolve
 * that history into one output channel.
 */
#include "neural/a2_fast_output_head.h"

namespace neural::wavenet::a2_fast
{

A2OutputHead::A2OutputHead (const int channels, const int kernel_size)
    : _channels (channels), _kernel_size (kernel_size),
      _weights (static_cast<size_t> (channels) * static_cast<size_t> (kernel_size), 0.0f)
{
}

void A2OutputHead::reset (const int max_block)
{
    // Each output uses the current frame and kernel_size − 1 earlier ones, so 16 taps keep 15.
    _ring.reset (_channels, _kernel_size - 1, max_block);
}

void A2OutputHead::process (const A2ChannelKernels& kernels, const float* head, const int stride, float* y,
                            const int n) noexcept
{
    const int first = _ring.write (head, stride, n);
    const A2HeadView view { _weights.data(), _ring.data(), _ring.stride(), first,
                            _ring.mask(),    _kernel_size, _bias,          _scale };
    kernels.head (view, y, n);
}

} // namespace neural::wavenet::a2_fast
