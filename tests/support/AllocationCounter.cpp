#include "support/AllocationCounter.h"

#include <cstdlib>

// The C allocator's own entry points; every allocation of the program ends in one of these, the
// framework's heap blocks as well as operator new.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* p, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
    void __libc_free (void* p);
}

namespace
{
// Constant-initialised thread-locals of the program itself: touching them never allocates.
thread_local int armed = 0;
thread_local kavtest::AllocationCounts counted;

void countAllocation() noexcept
{
    if (armed > 0)
        ++counted.allocations;
}
} // namespace

namespace kavtest
{
ScopedAllocationCount::ScopedAllocationCount() noexcept : atStart (counted)
{
    ++armed;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    --armed;
}

AllocationCounts ScopedAllocationCount::counts() const noexcept
{
    return { counted.allocations - atStart.allocations, counted.frees - atStart.frees };
}
} // namespace kavtest

// Replacing the allocator's entry points in the program takes precedence over the C library's
// for every library the program loads.
extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_realloc (p, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        *result = __libc_memalign (alignment, size);
        return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
    }

    void free (void* p) noexcept
    {
        if (p != nullptr && armed > 0)
            ++counted.frees;
        __libc_free (p);
    }
}
