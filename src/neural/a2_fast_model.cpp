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
constexpr int kHeadLookback = kHeadKernelSize - 1;
// Far beyond any host block; keeps every ring index within an int.
constexpr int kMaxBlock = 1 << 20;

int lookback_of (const int layer)
{
    return kDilations[static_cast<size_t> (layer)] * (kKernelSizes[layer] - 1);
}

int next_power_of_two (const int n)
{
    int size = 1;
    while (size < n)
        size *= 2;
    return size;
}

// Denormals in the recursive residual stream would slow every later block; flush them for the
// duration of one call and leave the caller's floating-point mode as it was.
class FlushDenormals
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    FlushDenormals() noexcept : _saved (_mm_getcsr())
    {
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
    explicit WeightReader (const std::vector<float>& weights) : _weights (weights) {}

    float next()
    {
        if (_position == _weights.size())
            throw std::runtime_error ("A2FastModel: weight stream exhausted");
        return _weights[_position++];
    }

    void expect_end() const
    {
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

bool kernel_isa_available (const KernelIsa isa)
{
    if (isa == KernelIsa::Portable)
        return true;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

KernelIsa best_kernel_isa()
{
    static const KernelIsa best = kernel_isa_available (KernelIsa::Avx2Fma) ? KernelIsa::Avx2Fma : KernelIsa::Portable;
    return best;
}

const A2Kernels& kernels_for (const KernelIsa isa)
{
    return isa == KernelIsa::Avx2Fma ? a2_fast_kernels_avx2() : a2_fast_kernels_portable();
}

template <int C> void A2FastModel<C>::Ring::reset (const int max_buffer_size)
{
    size = next_power_of_two (max_buffer_size + lookback);
    mask = size - 1;
    position = lookback;
    storage.assign (static_cast<size_t> (size + max_buffer_size) * lanes, 0.0f);
}

template <int C> int A2FastModel<C>::Ring::write (const float* frames, const int n) noexcept
{
    const int first = position;
    const int before_end = std::min (n, size - position);
    std::memcpy (storage.data() + static_cast<size_t> (position) * lanes, frames,
                 static_cast<size_t> (before_end) * lanes * sizeof (float));
    std::memcpy (storage.data(), frames + static_cast<size_t> (before_end) * lanes,
                 static_cast<size_t> (n - before_end) * lanes * sizeof (float));
    std::memcpy (storage.data() + static_cast<size_t> (size) * lanes, storage.data(),
                 static_cast<size_t> (n) * lanes * sizeof (float));
    position = (position + n) & mask;
    return first;
}

template <int C>
A2FastModel<C>::A2FastModel (const std::vector<float>& weights, const double expected_sample_rate)
    : DSP (1, 1, expected_sample_rate), _kernels (&kernels_for (best_kernel_isa()))
{
    WeightReader reader (weights);
    for (int c = 0; c < C; ++c)
        _rechannel[static_cast<size_t> (c)] = reader.next();

    int lookbacks = 0;
    for (int l = 0; l < kNumLayers; ++l)
    {
        auto& layer = _layers[static_cast<size_t> (l)];
        layer.kernel_size = kKernelSizes[static_cast<size_t> (l)];
        layer.dilation = kDilations[static_cast<size_t> (l)];
        layer.ring.lookback = lookback_of (l);
        lookbacks += layer.ring.lookback;
        const int k = layer.kernel_size;

        layer.conv.assign (static_cast<size_t> (k * C * lanes), 0.0f);
        for (int i = 0; i < C; ++i)
            for (int j = 0; j < C; ++j)
                for (int t = 0; t < k; ++t)
                    layer.conv[static_cast<size_t> ((t * C + j) * lanes + i)] = reader.next();
        for (auto* column : { &layer.bias, &layer.mixin })
        {
            column->assign (lanes, 0.0f);
            for (int i = 0; i < C; ++i)
                (*column)[static_cast<size_t> (i)] = reader.next();
        }
        layer.u.assign (static_cast<size_t> (C * lanes), 0.0f);
        for (int i = 0; i < C; ++i)
            for (int j = 0; j < C; ++j)
                layer.u[static_cast<size_t> (j * lanes + i)] = reader.next();
        layer.ubias.assign (lanes, 0.0f);
        for (int i = 0; i < C; ++i)
            layer.ubias[static_cast<size_t> (i)] = reader.next();
    }

    _head_weights.assign (static_cast<size_t> (kHeadKernelSize * lanes), 0.0f);
    for (int j = 0; j < C; ++j)
        for (int t = 0; t < kHeadKernelSize; ++t)
            _head_weights[static_cast<size_t> (t * lanes + j)] = reader.next();
    _head_bias = reader.next();
    _head_scale = reader.next();
    reader.expect_end();

    _head_ring.lookback = kHeadLookback;
    _prewarm_samples = lookbacks + kHeadKernelSize;
}

template <int C> void A2FastModel<C>::SetKernelIsa (const KernelIsa isa)
{
    if (! kernel_isa_available (isa))
        throw std::runtime_error ("A2FastModel: this processor cannot run the requested instruction set");
    _kernels = &kernels_for (isa);
}

template <int C> void A2FastModel<C>::SetMaxBufferSize (const int max_buffer_size)
{
    if (max_buffer_size < 0 || max_buffer_size > kMaxBlock)
        throw std::runtime_error ("A2FastModel: block size " + std::to_string (max_buffer_size) + " is out of range");
    DSP::SetMaxBufferSize (max_buffer_size);
    const auto frames = static_cast<size_t> (max_buffer_size);
    _stream.assign (frames * lanes, 0.0f);
    _head_sum.assign (frames * lanes, 0.0f);
    _input_copy.assign (frames, 0.0f);
    for (auto& layer : _layers)
        layer.ring.reset (max_buffer_size);
    _head_ring.reset (max_buffer_size);
}

template <int C> int A2FastModel<C>::get_ring_size (const int layer) const
{
    return layer == kNumLayers ? _head_ring.size : _layers.at (static_cast<size_t> (layer)).ring.size;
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
        const int n = std::min (num_frames - done, mMaxBufferSize);
        process_block (input[0] + done, output[0] + done, n);
        done += n;
    }
}

template <int C> void A2FastModel<C>::process_block (const float* x, float* y, const int n) noexcept
{
    std::copy (x, x + n, _input_copy.data());
    const float* in = _input_copy.data();
    float* stream = _stream.data();
    float* head = _head_sum.data();
    for (int s = 0; s < n; ++s)
        for (int c = 0; c < C; ++c)
            stream[s * lanes + c] = _rechannel[static_cast<size_t> (c)] * in[s];
    std::fill (head, head + n * lanes, 0.0f);

    for (auto& layer : _layers)
    {
        A2LayerView view { layer.conv.data(),
                           layer.bias.data(),
                           layer.mixin.data(),
                           layer.u.data(),
                           layer.ubias.data(),
                           layer.ring.storage.data(),
                           0,
                           layer.ring.mask,
                           layer.dilation };
        view.ring_pos = layer.ring.write (stream, n);
        const bool long_kernel = layer.kernel_size == 15;
        const A2LayerKernel kernel = C == 8
                                         ? (long_kernel ? _kernels->channels8_kernel15 : _kernels->channels8_kernel6)
                                         : (long_kernel ? _kernels->channels3_kernel15 : _kernels->channels3_kernel6);
        kernel (view, stream, head, in, n);
    }

    const int first = _head_ring.write (head, n);
    const float* ring = _head_ring.storage.data();
    for (int s = 0; s < n; ++s)
    {
        float lane_sums[lanes] = {};
        for (int t = 0; t < kHeadKernelSize; ++t)
        {
            const float* frame =
                ring + static_cast<size_t> (((first - kHeadLookback + t) & _head_ring.mask) + s) * lanes;
            const float* w = _head_weights.data() + t * lanes;
            for (int j = 0; j < lanes; ++j)
                lane_sums[j] += w[j] * frame[j];
        }
        float sum = _head_bias;
        for (int j = 0; j < C; ++j) // the spare lanes carry nothing
            sum += lane_sums[j];
        y[s] = sum * _head_scale;
    }
}

template <int C> bool A2FastModel<C>::copy_state_from (const A2FastModel& source) noexcept
{
    if (_head_ring.storage.size() != source._head_ring.storage.size() || ! (_head_scale == source._head_scale)
        || ! (_head_bias == source._head_bias))
        return false;
    for (int c = 0; c < C; ++c)
        if (! (_rechannel[static_cast<size_t> (c)] == source._rechannel[static_cast<size_t> (c)]))
            return false;
    for (size_t l = 0; l < _layers.size(); ++l)
        if (_layers[l].ring.storage.size() != source._layers[l].ring.storage.size())
            return false;

    for (size_t l = 0; l < _layers.size(); ++l)
    {
        std::copy (source._layers[l].ring.storage.begin(), source._layers[l].ring.storage.end(),
                   _layers[l].ring.storage.begin());
        _layers[l].ring.position = source._layers[l].ring.position;
    }
    std::copy (source._head_ring.storage.begin(), source._head_ring.storage.end(), _head_ring.storage.begin());
    _head_ring.position = source._head_ring.position;
    return true;
}

template class A2FastModel<3>;
template class A2FastModel<8>;

bool copy_state (DSP& destination, const DSP& source)
{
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
