#pragma once

#include "neural/aligned_vector.h"

namespace neural::wavenet::a2_fast
{

// The input history of a convolution, channel by channel: each channel's row is a power-of-two
// ring whose first max-block slots are mirrored past its end, so a tap reads any block as one
// contiguous run, and kPadFrames slots more follow for the loops' whole vectors.
class A2HistoryRing
{
public:
    // Sizes for blocks of up to max_block frames and clears the history; throws runtime_error when
    // it would be too large to hold.
    void reset (int channels, int lookback, int max_block);

    // Writes n ≤ max_block frames of rows (stride floats apart) at the position and returns the
    // slot of the first.
    int write (const float* rows, int stride, int n) noexcept;

    const float* data() const { return _storage.data(); }
    int stride() const { return _stride; }
    int size() const { return _size; }
    int mask() const { return _size - 1; }

    bool same_shape (const A2HistoryRing& other) const noexcept
    {
        return _channels == other._channels && _size == other._size && _max_block == other._max_block;
    }
    // Takes over the source's history; both must have the same shape.
    void copy_from (const A2HistoryRing& source) noexcept;

private:
    AlignedFloats _storage;
    int _channels = 0;
    int _size = 1;
    int _max_block = 0;
    int _stride = 0;
    int _position = 0;
};

} // namespace neural::wavenet::a2_fast
