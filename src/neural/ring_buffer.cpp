#include "neural/ring_buffer.h"

#include <stdexcept>

namespace neural
{

namespace
{
// A ring wider than this many values is not a model anyone can run; refuse before allocating.
constexpr std::int64_t kMaxRingValues = std::int64_t { 1 } << 28;
} // namespace

void RingBuffer::Reset (const int channels, const int max_buffer_size)
{
    const std::int64_t width = 2 * _max_lookback + max_buffer_size;
    if (channels < 0 || max_buffer_size < 0 || _max_lookback < 0 || width * channels > kMaxRingValues)
        throw std::runtime_error ("RingBuffer: history of " + std::to_string (channels) + " channels and width "
                                  + std::to_string (width) + " is out of range");
    _max_buffer_size = max_buffer_size;
    _storage.setZero (channels, static_cast<Eigen::Index> (width));
    _write_pos = _max_lookback;
}

void RingBuffer::Write (const Eigen::MatrixXf& input, const int num_frames)
{
    if (NeedsRewind (num_frames))
        Rewind();
    _storage.middleCols (static_cast<Eigen::Index> (_write_pos), num_frames) = input.leftCols (num_frames);
}

Eigen::Block<Eigen::MatrixXf, -1, -1, true> RingBuffer::Read (const int num_frames, const std::int64_t lookback)
{
    return _storage.middleCols (static_cast<Eigen::Index> (_write_pos - lookback), num_frames);
}

void RingBuffer::Rewind()
{
    if (_max_lookback > 0)
    {
        // Source and target never overlap: a rewind happens only past 2 × lookback.
        _storage.leftCols (static_cast<Eigen::Index> (_max_lookback)) = _storage.middleCols (
            static_cast<Eigen::Index> (_write_pos - _max_lookback), static_cast<Eigen::Index> (_max_lookback));
        _write_pos = _max_lookback;
    }
    else
        _write_pos = 0;
}

} // namespace neural
