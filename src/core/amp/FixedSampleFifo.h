#pragma once

#include <cstddef>
#include <vector>

namespace grisal::dsp
{
// A single-thread queue of samples. Every sample is stored twice, capacity apart, so any run of
// queued samples can be read contiguously from the read index without a wrap.
class FixedSampleFifo
{
public:
    // Allocates; the queue starts empty with zeroed storage.
    void setCapacity (std::size_t newCapacity);
    void reset() noexcept;

    std::size_t capacity() const noexcept { return capacityValue; }
    std::size_t count() const noexcept { return queued; }
    std::size_t freeSpace() const noexcept { return capacityValue - queued; }

    // Precondition: n <= freeSpace().
    void push (const float* samples, std::size_t n) noexcept;
    void pushZeros (std::size_t n) noexcept;

    // The queued samples, contiguous.
    const float* readPointer() const noexcept { return storage.data() + readIndex; }
    // Precondition: n <= count().
    void consume (std::size_t n) noexcept;

    // Copies storage, read index and count from a queue of the same size; false (nothing
    // copied) for a queue of another size. Never allocates.
    bool copyFrom (const FixedSampleFifo& other) noexcept;

private:
    template <typename Writer> void write (std::size_t n, Writer&& writer) noexcept;

    std::vector<float> storage;
    std::size_t capacityValue = 0;
    std::size_t readIndex = 0;
    std::size_t queued = 0;
};
} // namespace grisal::dsp
