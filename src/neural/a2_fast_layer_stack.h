#pragma once

#include "neural/a2_fast_history_ring.h"
#include "neural/a2_fast_kernels.h"
#include "neural/aligned_vector.h"
#include "neural/kernel_isa.h"

#include <vector>

namespace neural::wavenet::a2_fast
{

// Residual layers on the fast loops: per layer a dilated convolution with bias, one condition
// channel mixed in, LeakyReLU, the activations summed into the head and a 1×1 with bias added to
// the stream. Holds the layers' histories and the stream and head-sum rows they work on; serves
// the fixed-shape model and the general WaveNet's arrays of such layers.
class A2LayerStack
{
public:
    struct LayerShape
    {
        int kernel_size = 1;
        int dilation = 1;
        float slope = 0.01f; // of the LeakyReLU, within [0, 1]
    };

    // Throws invalid_argument for a channel count without loops of its own.
    A2LayerStack (int channels, const std::vector<LayerShape>& layers);

    static bool serves (int channels);

    // Every layer's weights in file order: convolution (out, in, tap), bias, mixin, 1×1 (out, in),
    // 1×1 bias; next() returns the next weight.
    template <class Next> void read_weights (Next&& next);

    // The best instruction set this processor runs unless changed.
    void set_kernel_isa (KernelIsa isa);
    const A2ChannelKernels& kernels() const { return *_kernels; }

    // Sizes the histories and rows for blocks of up to max_block frames and clears them.
    void reset (int max_block);

    // Channel rows `stride()` floats apart, each max_block + kPadFrames long.
    int stride() const { return _stride; }
    float* stream() { return _stream.data(); }
    float* head() { return _head.data(); }

    // Runs every layer over the first n ≤ max_block frames of the stream rows with the condition
    // x, adding the layers' activations to the head rows.
    void process (const float* x, int n) noexcept;

    int ring_size (int layer) const { return _layers.at (static_cast<size_t> (layer)).ring.size(); }

    // The same layers, channels and sizes, weights aside.
    bool same_shape (const A2LayerStack& other) const noexcept;
    // Takes over the source's histories; both must have the same shape.
    void copy_state_from (const A2LayerStack& source) noexcept;

private:
    struct Layer
    {
        LayerShape shape;
        AlignedFloats conv, bias, mixin, u, ubias;
        A2HistoryRing ring;
    };

    int _channels;
    std::vector<Layer> _layers;
    AlignedFloats _stream, _head, _condition;
    int _stride = 0;
    const A2ChannelKernels* _kernels = nullptr;
};

template <class Next> void A2LayerStack::read_weights (Next&& next)
{
    const int c = _channels;
    for (auto& layer : _layers)
    {
        const int k = layer.shape.kernel_size;
        for (int i = 0; i < c; ++i)
            for (int j = 0; j < c; ++j)
                for (int t = 0; t < k; ++t)
                    layer.conv[static_cast<size_t> ((t * c + j) * c + i)] = next();
        for (auto* column : { &layer.bias, &layer.mixin })
            for (int i = 0; i < c; ++i)
                (*column)[static_cast<size_t> (i)] = next();
        for (int i = 0; i < c; ++i)
            for (int j = 0; j < c; ++j)
                layer.u[static_cast<size_t> (j * c + i)] = next();
        for (int i = 0; i < c; ++i)
            layer.ubias[static_cast<size_t> (i)] = next();
    }
}

} // namespace neural::wavenet::a2_fast
