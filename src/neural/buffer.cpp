/*
 * Keeps a linear input history per channel, with the current block at _input_buffer_offset and at
 * least _receptive_field samples in front of it. For each block _update_buffers_ grows the
 * histories if needed, rewinds when the block would run past the end, then copies the input in and
 * zeroes the outputs. _advance_input_buffer_ has to follow once the block is processed, or the
 * next block overwrites it.
 */
#include "neural/buffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace neural
{

namespace
{
// The history holds this many blocks besides the receptive field, so rewinds stay rare.
constexpr std::int64_t kHistoryBlocks = 32;
// A history this long is no model anyone can run; refused before anything is allocated.
constexpr std::int64_t kMaxHistoryValues = std::int64_t { 1 } << 28;

std::int64_t history_length (const int receptive_field, const int channels)
{
    if (receptive_field < 0)
        throw std::runtime_error ("Buffer: receptive field must not be negative");
    // The 64-bit constant makes this product 64-bit, so a huge receptive field reaches the limit
    // check instead of overflowing int.
    const auto length = kHistoryBlocks * receptive_field;
    if (length * channels > kMaxHistoryValues)
        throw std::runtime_error ("Buffer: receptive field " + std::to_string (receptive_field) + " of "
                                  + std::to_string (channels) + " channels is too large");
    return length;
}
} // namespace

Buffer::Buffer (const int input_channels, const int output_channels, const int receptive_field,
                const double expected_sample_rate)
    : DSP (input_channels, output_channels, expected_sample_rate)
{
    _set_receptive_field (receptive_field);
}

void Buffer::_set_receptive_field (const int receptive_field)
{
    _set_receptive_field (receptive_field, static_cast<int> (history_length (receptive_field, NumInputChannels())));
}

void Buffer::_set_receptive_field (const int receptive_field, const int input_buffer_size)
{
    if (receptive_field < 0 || input_buffer_size < 0)
        throw std::runtime_error ("Buffer: receptive field and history length must not be negative");
    _receptive_field = receptive_field;
    // Replaces the histories with zeros, so whatever was recorded before is lost.
    _input_buffers.assign (static_cast<size_t> (NumInputChannels()),
                           std::vector<float> (static_cast<size_t> (input_buffer_size), 0.0f));
    _output_buffers.resize (static_cast<size_t> (NumOutputChannels()));
    _reset_input_buffer();
}

void Buffer::_reset_input_buffer()
{
    // Starting one receptive field in leaves room to look back from the first sample. Only the
    // position moves; stored samples are not cleared here.
    _input_buffer_offset = _receptive_field;
}

void Buffer::_advance_input_buffer_ (const int num_frames)
{
    _input_buffer_offset += num_frames;
}

void Buffer::_grow_input_buffers_ (const int num_frames)
{
    const auto frames = static_cast<std::int64_t> (std::max (num_frames, 0));
    const auto needed = kHistoryBlocks * frames + _receptive_field;
    for (auto& history : _input_buffers)
    {
        if (static_cast<std::int64_t> (history.size()) >= needed)
            continue;
        // Rounds up to a power of two: blocks of 64 frames with a receptive field of 100 need 32 *
        // 64 + 100 = 2148 values, so size becomes 4096.
        std::int64_t size = 2;
        while (size < needed)
            size *= 2;
        history.assign (static_cast<size_t> (size), 0.0f);
    }
}

void Buffer::_prepare_buffers_ (const int max_buffer_size)
{
    _grow_input_buffers_ (max_buffer_size);
    // Reserving here lets the later assign in _update_buffers_ reuse the capacity.
    for (auto& output : _output_buffers)
        output.reserve (static_cast<size_t> (std::max (max_buffer_size, 0)));
}

void Buffer::_update_buffers_ (float** input, const int num_frames)
{
    const auto frames = static_cast<std::int64_t> (std::max (num_frames, 0));
    _grow_input_buffers_ (num_frames);

    // All histories have the same length, so the first one answers for the rest. With 4096 values,
    // a receptive field of 100 and blocks of 64, the rewind comes after 62 blocks, at offset 4068.
    if (! _input_buffers.empty()
        && static_cast<std::int64_t> (_input_buffers.front().size()) < _input_buffer_offset + frames)
        _rewind_buffers_();

    if (frames > 0)
        for (size_t c = 0; c < _input_buffers.size(); ++c)
            std::copy (input[c], input[c] + frames, _input_buffers[c].begin() + _input_buffer_offset);

    for (auto& output : _output_buffers)
        output.assign (static_cast<size_t> (frames), 0.0f);
}

void Buffer::_rewind_buffers_()
{
    if (_receptive_field > 0)
        for (auto& history : _input_buffers)
        {
            // The destination starts before the source, so a forward copy is correct even where
            // the two ranges overlap.
            const auto source = history.begin() + (_input_buffer_offset - _receptive_field);
            std::copy (source, source + _receptive_field, history.begin());
        }
    _input_buffer_offset = _receptive_field;
}

} // namespace neural
