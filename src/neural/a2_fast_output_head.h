#pragma once

#include "neural/a2_fast_history_ring.h"
#include "neural/a2_fast_kernels.h"
#include "neural/aligned_vector.h"

namespace neural::wavenet::a2_fast
{

// The output convolution of a head sum on the fast loops: C channels to one, unit dilation, with
// bias and a scale, keeping the head sum's history.
class A2OutputHead
{
public:
    A2OutputHead (int channels, int kernel_size);

    // The taps in file order, channel by channel.
    template <class Next> void read_weights (Next&& next);
    void set_bias (const float bias) { _bias = bias; }
    void set_scale (const float scale) { _scale = scale; }
    float bias() const { return _bias; }
    float scale() const { return _scale; }

    // Sizes the history for blocks of up to max_block frames and clears it.
    void reset (int max_block);
    // Writes n ≤ max_block output frames from the head rows (stride floats apart) to y.
    void process (const A2ChannelKernels& kernels, const float* head, int stride, float* y, int n) noexcept;

    int ring_size() const { return _ring.size(); }
    bool same_shape (const A2OutputHead& other) const noexcept
    {
        return _kernel_size == other._kernel_size && _ring.same_shape (other._ring);
    }
    // Takes over the source's history; both must have the same shape.
    void copy_state_from (const A2OutputHead& source) noexcept { _ring.copy_from (source._ring); }

private:
    int _channels;
    int _kernel_size;
    AlignedFloats _weights; // tap t, channel j at t × C + j
    float _bias = 0.0f;
    float _scale = 1.0f;
    A2HistoryRing _ring;
};

template <class Next> void A2OutputHead::read_weights (Next&& next)
{
    for (int j = 0; j < _channels; ++j)
        for (int t = 0; t < _kernel_size; ++t)
            _weights[static_cast<size_t> (t * _channels + j)] = next();
}

} // namespace neural::wavenet::a2_fast
