#include "neural/a2_fast_layer_stack.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace neural::wavenet::a2_fast
{

namespace
{
// Frames per piece of a long block: a multiple of every vector width.
constexpr int kPiece = 64;
// Far beyond any host block; keeps every row index within an int.
constexpr int kMaxBlock = 1 << 24;
} // namespace

A2LayerStack::A2LayerStack (const int channels, const std::vector<LayerShape>& layers) : _channels (channels)
{
    if (! serves (channels))
        throw std::invalid_argument ("A2LayerStack: no loops for " + std::to_string (channels) + " channels");
    set_kernel_isa (best_kernel_isa());
    const auto c = static_cast<size_t> (channels);
    _layers.resize (layers.size());
    for (size_t l = 0; l < layers.size(); ++l)
    {
        auto& layer = _layers[l];
        layer.shape = layers[l];
        layer.conv.assign (static_cast<size_t> (layer.shape.kernel_size) * c * c, 0.0f);
        layer.bias.assign (c, 0.0f);
        layer.mixin.assign (c, 0.0f);
        layer.u.assign (c * c, 0.0f);
        layer.ubias.assign (c, 0.0f);
    }
}

bool A2LayerStack::serves (const int channels)
{
    return portable_kernels().a2.for_channels (channels) != nullptr;
}

void A2LayerStack::set_kernel_isa (const KernelIsa isa)
{
    _kernels = kernels_for (isa).a2.for_channels (_channels);
}

void A2LayerStack::reset (const int max_block)
{
    if (max_block < 0 || max_block > kMaxBlock)
        throw std::runtime_error ("A2LayerStack: block size " + std::to_string (max_block) + " is out of range");
    for (auto& layer : _layers)
        layer.ring.reset (_channels, layer.shape.dilation * (layer.shape.kernel_size - 1), max_block);
    // A multiple of 16 keeps every row on a cache line boundary.
    _stride = (max_block + kPadFrames + 15) / 16 * 16;
    const auto values = static_cast<size_t> (_stride) * static_cast<size_t> (_channels);
    _stream.assign (values, 0.0f);
    _head.assign (values, 0.0f);
    _condition.assign (static_cast<size_t> (_stride), 0.0f);
}

void A2LayerStack::process (const float* x, const int n) noexcept
{
    // The padding past the block is computed too, from zeros, and never read back.
    std::copy (x, x + n, _condition.data());
    std::fill (_condition.data() + n, _condition.data() + n + kPadFrames, 0.0f);
    for (int c = 0; c < _channels; ++c)
    {
        std::fill (stream() + c * _stride + n, stream() + c * _stride + n + kPadFrames, 0.0f);
        std::fill (head() + c * _stride + n, head() + c * _stride + n + kPadFrames, 0.0f);
    }
    // Long blocks run through all layers a piece at a time, so each layer's rows stay in the
    // first-level cache. Pieces are whole vectors, so only the last one computes into padding.
    for (int s = 0; s < n; s += kPiece)
    {
        const int m = std::min (kPiece, n - s);
        for (auto& layer : _layers)
        {
            const int first = layer.ring.write (stream() + s, _stride, m);
            const A2LayerView view {
                layer.conv.data(),  layer.bias.data(),    layer.mixin.data(),      layer.u.data(),
                layer.ubias.data(), layer.ring.data(),    layer.ring.stride(),     first,
                layer.ring.mask(),  layer.shape.dilation, layer.shape.kernel_size, layer.shape.slope
            };
            _kernels->layer (view, stream() + s, head() + s, _stride, _condition.data() + s, m);
        }
    }
}

bool A2LayerStack::same_shape (const A2LayerStack& other) const noexcept
{
    if (_layers.size() != other._layers.size() || _channels != other._channels)
        return false;
    for (size_t l = 0; l < _layers.size(); ++l)
    {
        const auto& a = _layers[l].shape;
        const auto& b = other._layers[l].shape;
        if (a.kernel_size != b.kernel_size || a.dilation != b.dilation
            || ! _layers[l].ring.same_shape (other._layers[l].ring))
            return false;
    }
    return true;
}

void A2LayerStack::copy_state_from (const A2LayerStack& source) noexcept
{
    for (size_t l = 0; l < _layers.size(); ++l)
        _layers[l].ring.copy_from (source._layers[l].ring);
}

} // namespace neural::wavenet::a2_fast
