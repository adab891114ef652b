/*
 * Runs a finite impulse response with an optional constant over each channel, either as a direct
 * dot product or as a direct head plus an FFT-convolved tail. The JSON parser yields a config
 * whose create builds the model, and the constructor checks the weights and picks the path. Each
 * process call cuts its frames into pieces; a piece enters the base class's histories, is
 * filtered, and then the offset advances. On the FFT path, filled input blocks add their results
 * to a ring that later frames read and clear.
 */
#include "neural/linear.h"

#include "neural/json_read.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace neural
{

namespace
{
// The weight count is checked before the history is sized by the receptive field.
int checked_receptive_field (const int receptive_field, const bool bias, const size_t provided)
{
    // Widened first, since adding the bias to the largest int would overflow. Three taps with bias
    // need 4 weights.
    const long long expected = static_cast<long long> (receptive_field) + (bias ? 1 : 0);
    if (receptive_field < 0 || static_cast<long long> (provided) != expected)
        throw std::runtime_error ("Params vector does not match expected size based on architecture parameters");
    return receptive_field;
}

// Above this many taps the partitioned FFT costs less than the direct dot product.
constexpr int kDirectTapLimit = 256;
} // namespace

// Weights hold the taps in order, then the bias. The count check runs while the base class is
// being initialised, before the taps are copied, so the iterator range stays inside the vector.
Linear::Linear (const int in_channels, const int out_channels, const int receptive_field, const bool bias,
                const std::vector<float>& weights, const double expected_sample_rate,
                const LinearImplementation implementation)
    : Buffer (in_channels, out_channels, checked_receptive_field (receptive_field, bias, weights.size()),
              expected_sample_rate),
      _taps (weights.begin(), weights.begin() + receptive_field), _implementation (implementation),
      _kernels (&kernels_for (best_kernel_isa())), _pieces (in_channels, out_channels)
{
    _weight.resize (receptive_field);
    // Last tap first, so the kernel can walk taps and history forward together: taps a, b, c are
    // stored as c, b, a.
    for (int k = 0; k < receptive_field; ++k)
        _weight (k) = _taps[static_cast<size_t> (receptive_field - 1 - k)];
    _bias = bias ? weights[static_cast<size_t> (receptive_field)] : 0.0f;
    _configure_implementation();
}

void Linear::_configure_implementation()
{
    // Auto keeps 256 taps direct and sends 257 to the FFT; an explicit FFT request is honoured at
    // any length.
    const bool fft = _implementation == LinearImplementation::FFT
                     || (_implementation == LinearImplementation::Auto && _receptive_field > kDirectTapLimit);
    if (fft)
    {
        _active_implementation = LinearImplementation::FFT;
        _configure_fft_state();
    }
    else
    {
        _active_implementation = LinearImplementation::Direct;
        _fft_state.reset();
    }
}

// Replaces the whole state, so queued tails, the block fill and the frame counter restart at zero.
// The head gets its own reversed copy: 300 taps give a head of 256.
void Linear::_configure_fft_state()
{
    _fft_state = std::make_unique<LinearFFTState> (_taps, processed_channels());
    const int h = _fft_state->head_length;
    _head_weight.resize (h);
    for (int k = 0; k < h; ++k)
        _head_weight (k) = _taps[static_cast<size_t> (h - 1 - k)];
}

// Reconfigures after the buffers are prepared; on the FFT path this allocates and drops tails
// still waiting in the ring.
void Linear::SetMaxBufferSize (const int max_buffer_size)
{
    if (max_buffer_size < 0)
        throw std::runtime_error ("Linear: block size must not be negative");
    Buffer::SetMaxBufferSize (max_buffer_size);
    _prepare_buffers_ (max_buffer_size);
    _configure_implementation();
}

void Linear::process (float** input, float** output, const int num_frames) noexcept
{
    if (num_frames <= 0)
        return;
    // Blocks longer than prepared for run in pieces, so the histories never grow here; a model
    // never sized runs in the pieces its histories already hold.
    const int piece = mMaxBufferSize > 0 ? mMaxBufferSize : std::max (1, _receptive_field);
    for (int done = 0; done < num_frames; done += piece)
    {
        const int n = std::min (num_frames - done, piece);
        _pieces.point_at (input, output, done);
        if (_active_implementation == LinearImplementation::FFT)
            _process_fft (_pieces.inputs(), _pieces.outputs(), n);
        else
            _process_direct (_pieces.inputs(), _pieces.outputs(), n);
    }
}

// A set the processor lacks throws before the pointer changes, so the old loops stay in use.
// Spectra keep the same layout across sets, so the FFT state needs no rebuild.
void Linear::SetKernelIsa (const KernelIsa isa)
{
    _kernels = &kernels_for (isa);
}

void Linear::_process_direct (float** input, float** output, const int num_frames)
{
    // The filter reads _receptive_field - 1 samples before the current frame, so the input must be
    // in the history first.
    _update_buffers_ (input, num_frames);
    for (int c = 0; c < processed_channels(); ++c)
    {
        const float* history = _input_buffers[static_cast<size_t> (c)].data() + _input_buffer_offset;
        _kernels->linear.fir (_weight.data(), _receptive_field, history, output[c], num_frames);
        for (int t = 0; t < num_frames; ++t)
            output[c][t] = _bias + output[c][t];
    }
    // Outputs without a matching input get zeros, without the bias.
    for (int c = NumInputChannels(); c < NumOutputChannels(); ++c)
        std::memset (output[c], 0, static_cast<size_t> (num_frames) * sizeof (float));
    _advance_input_buffer_ (num_frames);
}

void Linear::_process_fft (float** input, float** output, const int num_frames)
{
    _update_buffers_ (input, num_frames);
    auto& state = *_fft_state;
    // The ring length is a power of two, so masking wraps a frame number: with 1024 slots, frame
    // 1030 uses slot 6.
    const int mask = state.ring_length - 1;
    // Spans end where the input blocks fill, so within one the tails only need reading.
    for (int done = 0; done < num_frames;)
    {
        // With 200 of 256 samples filled and 100 frames to go, the spans are 56 and 44.
        const int span = state.partition_count > 0 ? std::min (num_frames - done, state.block_size - state.block_fill)
                                                   : num_frames - done;
        for (int c = 0; c < processed_channels(); ++c)
        {
            auto& channel = state.channel_states[static_cast<size_t> (c)];
            const float* history = _input_buffers[static_cast<size_t> (c)].data() + _input_buffer_offset + done;
            float* y = output[c] + done;
            _kernels->linear.fir (_head_weight.data(), state.head_length, history, y, span);
            for (int t = 0; t < span; ++t)
            {
                float& tail = channel.output_ring[static_cast<size_t> ((state.sample_counter + t) & mask)];
                y[t] = tail + (_bias + y[t]);
                // Cleared once read, because run_block adds into this slot again after the ring
                // wraps.
                tail = 0.0f;
            }
            if (state.partition_count > 0)
                std::copy (history, history + span, channel.input_block.begin() + state.block_fill);
        }
        state.sample_counter += span;
        state.block_fill += span;
        if (state.partition_count > 0 && state.block_fill == state.block_size)
        {
            // The counter is already past the span, so the block's last frame is one less. The
            // first block of 256 ends at frame 255 and its tail begins at 256, just in time for
            // the next span.
            for (int c = 0; c < processed_channels(); ++c)
                state.run_block (c, state.sample_counter - 1, _kernels->linear);
            state.block_fill = 0;
        }
        done += span;
    }
    for (int c = NumInputChannels(); c < NumOutputChannels(); ++c)
        std::memset (output[c], 0, static_cast<size_t> (num_frames) * sizeof (float));
    _advance_input_buffer_ (num_frames);
}

namespace linear
{
LinearImplementation parse_implementation (const std::string& text)
{
    std::string lower (text);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform (lower.begin(), lower.end(), lower.begin(),
                    [] (const unsigned char ch) { return static_cast<char> (std::tolower (ch)); });
    if (lower == "auto")
        return LinearImplementation::Auto;
    if (lower == "direct" || lower == "legacy" || lower == "old")
        return LinearImplementation::Direct;
    if (lower == "fft" || lower == "partitioned_fft" || lower == "partitioned-fft")
        return LinearImplementation::FFT;
    throw std::runtime_error ("Unsupported Linear implementation: " + text);
}

std::string implementation_to_string (const LinearImplementation implementation)
{
    switch (implementation)
    {
        case LinearImplementation::Auto:
            return "auto";
        case LinearImplementation::Direct:
            return "direct";
        case LinearImplementation::FFT:
            return "fft";
    }
    throw std::runtime_error ("Unsupported Linear implementation enum");
}

// A missing receptive_field or bias throws through at(); the other keys have defaults.
LinearConfig parse_config_json (const nlohmann::json& config)
{
    LinearConfig result;
    result.receptive_field = json_read::as_int (config.at ("receptive_field"), "'receptive_field'");
    result.bias = json_read::as_bool (config.at ("bias"));
    result.in_channels = json_read::int_or (config, "in_channels", 1);
    result.out_channels = json_read::int_or (config, "out_channels", 1);
    result.implementation = parse_implementation (config.value ("implementation", std::string ("auto")));
    return result;
}

std::unique_ptr<ModelConfig> create_config (const nlohmann::json& config, double)
{
    return std::make_unique<LinearConfig> (parse_config_json (config));
}

std::unique_ptr<DSP> LinearConfig::create (std::vector<float> weights, const double expected_sample_rate)
{
    return std::make_unique<Linear> (in_channels, out_channels, receptive_field, bias, weights, expected_sample_rate,
                                     implementation);
}
} // namespace linear

} // namespace neural
