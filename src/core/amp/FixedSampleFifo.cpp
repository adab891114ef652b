/*
 * Samples enter through write, which copies a block into both halves of the storage, and leave
 * when consume advances the read index. Matching halves let a reader start at any index below the
 * capacity and run on without a wrap. The caller keeps to freeSpace and count, on which the queued
 * total depends.
 */
#include "core/amp/FixedSampleFifo.h"

#include <algorithm>

namespace grisal::dsp
{
void FixedSampleFifo::setCapacity (std::size_t newCapacity)
{
    storage.assign (2 * newCapacity, 0.0f);
    capacityValue = newCapacity;
    reset();
}

void FixedSampleFifo::reset() noexcept
{
    readIndex = 0;
    queued = 0;
}

template <typename Writer> void FixedSampleFifo::write (std::size_t n, Writer&& writer) noexcept
{
    if (n == 0 || capacityValue == 0)
        return;

    const std::size_t writeIndex = (readIndex + queued) % capacityValue;
    // With capacity 8, readIndex 6 and 1 queued, a write of 3 starts at 7: one sample goes to
    // slots 7 and 15, the other two to 0, 1 and to 8, 9.
    const std::size_t first = std::min (n, capacityValue - writeIndex);
    writer (storage.data() + writeIndex, 0, first);
    writer (storage.data() + writeIndex + capacityValue, 0, first);
    writer (storage.data(), first, n - first);
    writer (storage.data() + capacityValue, first, n - first);
    queued += n;
}

void FixedSampleFifo::push (const float* samples, std::size_t n) noexcept
{
    write (n, [samples] (float* destination, std::size_t from, std::size_t length)
           { std::copy (samples + from, samples + from + length, destination); });
}

void FixedSampleFifo::pushZeros (std::size_t n) noexcept
{
    write (n, [] (float* destination, std::size_t, std::size_t length)
           { std::fill (destination, destination + length, 0.0f); });
}

void FixedSampleFifo::consume (std::size_t n) noexcept
{
    if (capacityValue == 0)
        return;
    readIndex = (readIndex + n) % capacityValue;
    queued -= n;
}

bool FixedSampleFifo::copyFrom (const FixedSampleFifo& other) noexcept
{
    if (other.capacityValue != capacityValue || other.storage.size() != storage.size())
        return false;
    std::copy (other.storage.begin(), other.storage.end(), storage.begin());
    readIndex = other.readIndex;
    queued = other.queued;
    return true;
}
} // namespace grisal::dsp
