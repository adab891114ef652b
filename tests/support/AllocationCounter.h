#pragma once

#include <cstddef>

// Counts the heap allocations and frees the calling thread makes while a ScopedAllocationCount
// lives. Linking AllocationCounter.cpp into a test program wraps the C allocator, which operator
// new and the framework's own heap blocks both end in; only that program is affected.
namespace kavtest
{
struct AllocationCounts
{
    std::size_t allocations = 0;
    std::size_t frees = 0;
};

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    AllocationCounts counts() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    AllocationCounts atStart;
};
} // namespace kavtest
