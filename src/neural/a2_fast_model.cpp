/*
 * Turns mono input into mono output: the input is scaled into C channel rows, the layer stack runs
 * over them while summing activations into head rows, and the output head convolves that sum down
 * to one channel. Construction consumes one flat weight list in a fixed order; SetMaxBufferSize
 * sizes the buffers separately and should run before audio does. The stack and the head each keep
 * their own history, which is what lets a long block be split and copy_state carry a running state
 * into another model.
 */
#include "neural/a2_fast_model.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace neural::wavenet::a2_fast
{

namespace
{
// Far beyond any host block; keeps every ring index within an int.
constexpr int kMaxBlock = 1 << 20;

// Frames before the current one that a layer's convolution reaches: 6 taps at dilation 4 reach
// back 4 × 5 = 20 frames.
int lookback_of (const int layer)
{
    return kDilations[static_cast<size_t> (layer)] * (kKernelSizes[layer] - 1);
}

std::vector<A2LayerStack::LayerShape> fixed_layers()
{
    std::vector<A2LayerStack::LayerShape> layers;
    for (int l = 0; l < kNumLayers; ++l)
        layers.push_back ({ kKernelSizes[static_cast<size_t> (l)], kDilations[static_cast<size_t> (l)], 0.01f });
    return layers;
}

// Denormals in the recursive residual stream would slow every later block; flush them for the
// duration of one call and leave the caller's floating-point mode as it was.
class FlushDenormals
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    FlushDenormals() noexcept : _saved (_mm_getcsr())
    {
        // Sets flush-to-zero (0x8000) and denormals-are-zero (0x0040) on top of the caller's other
        // control bits.
        _mm_setcsr (_saved | 0x8040u);
    }
    ~FlushDenormals()
    {
        _mm_setcsr (_saved);
    }

private:
    const unsigned _saved;
#endif
};

class WeightReader
{
public:
    // Holds a reference, so the weight vector must outlive the reader.
    explicit WeightReader (const std::vector<float>& weights) : _weights (weights) {}

    float next()
    {
        if (_position == _weights.size())
            throw std::runtime_error ("A2FastModel: weight stream exhausted");
        return _weights[_position++];
    }

    void expect_end() const
    {
        // The surplus is reported in bytes: 3 unread floats give 12.
        if (_position != _weights.size())
            throw std::runtime_error ("A2FastModel: weight stream has "
                                      + std::to_string ((_weights.size() - _position) * sizeof (float))
                                      + " trailing bytes");
    }

private:
    const std::vector<float>& _weights;
    size_t _position = 0;
};
} // namespace

template <int C>
A2FastModel<C>::A2FastModel (const std::vector<float>& weights, const double expected_sample_rate)
    : DSP (1, 1, expected_sample_rate), _layers (C, fixed_layers()), _head (C, kHeadKernelSize)
{
    // The list carries no markers, so this order of reads is the format; swapping two of them
    // would still consume the right count and load wrong values silently.
    WeightReader reader (weights);
    const auto next = [&reader] { return reader.next(); };
    for (int c = 0; c < C; ++c)
        _rechannel[static_cast<size_t> (c)] = next();
    _layers.read_weights (next);
    _head.read_weights (next);
    _head.set_bias (next());
    _head.set_scale (next());
    reader.expect_end();

    // The layers run in series, so their lookbacks add up; the head's taps come on top.
    int lookbacks = 0;
    for (int l = 0; l < kNumLayers; ++l)
        lookbacks += lookback_of (l);
    _prewarm_samples = lookbacks + kHeadKernelSize;
}

template <int C> void A2FastModel<C>::SetKernelIsa (const KernelIsa isa)
{
    if (! kernel_isa_available (isa))
        throw std::runtime_error ("A2FastModel: this processor cannot run the requested instruction set");
    _layers.set_kernel_isa (isa);
}

template <int C> void A2FastModel<C>::SetMaxBufferSize (const int max_buffer_size)
{
    // Checked before anything is resized, so a rejected size leaves the model as it was.
    if (max_buffer_size < 0 || max_buffer_size > kMaxBlock)
        throw std::runtime_error ("A2FastModel: block size " + std::to_string (max_buffer_size) + " is out of range");
    DSP::SetMaxBufferSize (max_buffer_size);
    _layers.reset (max_buffer_size);
    _head.reset (max_buffer_size);
}

template <int C> int A2FastModel<C>::get_ring_size (const int layer) const
{
    // A layer index outside the stack throws out_of_range from the vector's at().
    return layer == kNumLayers ? _head.ring_size() : _layers.ring_size (layer);
}

template <int C> void A2FastModel<C>::process (float** input, float** output, const int num_frames) noexcept
{
    if (num_frames <= 0)
        return;
    if (mMaxBufferSize <= 0)
    {
        // Never sized: the only case in which processing allocates. Owners reset models first.
        try
        {
            // Sizing can throw, and an exception leaving this noexcept function would end the
            // process; the handler outputs silence instead.
            SetMaxBufferSize (std::min (num_frames, kMaxBlock));
        }
        catch (...)
        {
            std::memset (output[0], 0, static_cast<size_t> (num_frames) * sizeof (float));
            return;
        }
    }

    const FlushDenormals flush;
    // Longer blocks than the buffers were sized for run in pieces, with the history intact.
    for (int done = 0; done < num_frames;)
    {
        // With buffers for 512 frames, a block of 1200 runs as 512, 512 and 176.
        const int n = std::min (num_frames - done, mMaxBufferSize);
        process_block (input[0] + done, output[0] + done, n);
        done += n;
    }
}

template <int C> void A2FastModel<C>::process_block (const float* x, float* y, const int n) noexcept
{
    const int stride = _layers.stride();
    float* stream = _layers.stream();
    float* head = _layers.head();
    for (int c = 0; c < C; ++c)
    {
        const float g = _rechannel[static_cast<size_t> (c)];
        for (int s = 0; s < n; ++s)
            stream[c * stride + s] = g * x[s];
        // The layers add to the head rows, so the previous block's sum must be cleared first.
        std::fill (head + c * stride, head + c * stride + n, 0.0f);
    }
    // x may be y: the layers take their copy of it before anything is written.
    _layers.process (x, n);

    // Needs the finished head sum, and is the step that writes y.
    _head.process (_layers.kernels(), head, stride, y, n);
}

template <int C> bool A2FastModel<C>::copy_state_from (const A2FastModel& source) noexcept
{
    // All checks come before the first copy, so a refusal leaves this model untouched. Written as
    // !(a == b), a NaN counts as a mismatch.
    if (! (_head.scale() == source._head.scale()) || ! (_head.bias() == source._head.bias()))
        return false;
    for (int c = 0; c < C; ++c)
        if (! (_rechannel[static_cast<size_t> (c)] == source._rechannel[static_cast<size_t> (c)]))
            return false;
    if (! _layers.same_shape (source._layers) || ! _head.same_shape (source._head))
        return false;
    _layers.copy_state_from (source._layers);
    _head.copy_state_from (source._head);
    return true;
}

// The member definitions live in this source file, so other channel counts need their own line
// here to link.
template class A2FastModel<3>;
template class A2FastModel<8>;

bool copy_state (DSP& destination, const DSP& source)
{
    // The pointer casts yield null for another type, so models of different channel counts are
    // refused.
    if (auto* wide = dynamic_cast<A2FastModel<8>*> (&destination))
    {
        const auto* from = dynamic_cast<const A2FastModel<8>*> (&source);
        return from != nullptr && wide->copy_state_from (*from);
    }
    if (auto* narrow = dynamic_cast<A2FastModel<3>*> (&destination))
    {
        const auto* from = dynamic_cast<const A2FastModel<3>*> (&source);
        return from != nullptr && narrow->copy_state_from (*from);
    }
    return false;
}

} // namespace neural::wavenet::a2_fast
