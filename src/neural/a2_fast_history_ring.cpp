/*
 * Keeps the past input of a dilated convolution so that a tap can read a whole block without
 * wrapping. reset must come first, as it fixes the sizes that write and copy_from rely on. write
 * stores a block, repeats part of it past the ring's end and hands back its first slot, from which
 * the layer loop steps backwards by masking.
 */
#include "neural/a2_fast_history_ring.h"

#include "neural/a2_fast_kernels.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace neural::wavenet::a2_fast
{

namespace
{
// A history wider than this many values is not a model anyone can run; refused before allocating.
constexpr std::int64_t kMaxRingValues = std::int64_t { 1 } << 28;
} // namespace

void A2HistoryRing::reset (const int channels, const int lookback, const int max_block)
{
    std::int64_t size = 1;
    // The ring must hold the lookback and a full block together, or writing a block would
    // overwrite history its first frame still needs. Lookback 15 with blocks of 64 needs 79 slots,
    // which gives 128.
    while (size < static_cast<std::int64_t> (lookback) + max_block)
        size *= 2;
    const std::int64_t stride = size + max_block + kPadFrames;
    if (channels < 1 || lookback < 0 || max_block < 0 || stride * channels > kMaxRingValues)
        throw std::runtime_error ("A2HistoryRing: history of " + std::to_string (channels) + " channels, lookback "
                                  + std::to_string (lookback) + " and block " + std::to_string (max_block)
                                  + " is out of range");
    _channels = channels;
    _size = static_cast<int> (size);
    _max_block = max_block;
    _stride = static_cast<int> (stride);
    _position = lookback & (_size - 1);
    _storage.assign (static_cast<size_t> (stride * channels), 0.0f);
}

int A2HistoryRing::write (const float* rows, const int stride, const int n) noexcept
{
    const int first = _position;
    const int before_end = std::min (n, _size - first);
    // With 128 slots, a largest block of 64, and 48 frames written at slot 40, only slots 40 to 63
    // need a mirror, so 24 frames are repeated from slot 168.
    const int mirrored = first < _max_block ? std::min (before_end, _max_block - first) : 0;
    for (int c = 0; c < _channels; ++c)
    {
        float* row = _storage.data() + static_cast<size_t> (c) * static_cast<size_t> (_stride);
        const float* source = rows + static_cast<size_t> (c) * static_cast<size_t> (stride);
        std::copy (source, source + before_end, row + first);
        std::copy (source + before_end, source + n, row);
        // Only slots below the largest block have a mirror, so most blocks copy nothing more.
        std::copy (source, source + mirrored, row + _size + first);
        // The wrapped frames go to slot 0 and also directly behind the last slot, which makes a
        // block that straddles the end contiguous.
        std::copy (source + before_end, source + n, row + _size);
    }
    _position = (first + n) & (_size - 1);
    return first;
}

void A2HistoryRing::copy_from (const A2HistoryRing& source) noexcept
{
    // Copies into the existing storage without allocating, so a larger source would run past its
    // end.
    std::copy (source._storage.begin(), source._storage.end(), _storage.begin());
    _position = source._position;
}

} // namespace neural::wavenet::a2_fast
