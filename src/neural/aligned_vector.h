/*
 * Provides float vectors whose storage starts on a 64-byte boundary, by sending the vector's
 * allocations through the aligned forms of operator new and delete.
 */
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace neural
{

// Cache-line aligned storage for the vector loops.
template <typename T> struct CacheAlignedAllocator
{
    using value_type = T;
    static constexpr std::align_val_t alignment { 64 };

    CacheAlignedAllocator() = default;
    template <typename U> CacheAlignedAllocator (const CacheAlignedAllocator<U>&) noexcept {}
    T* allocate (const std::size_t n) { return static_cast<T*> (::operator new (n * sizeof (T), alignment)); }
    // Memory from the aligned operator new must be released with the same alignment; plain delete
    // would be undefined behaviour.
    void deallocate (T* p, std::size_t) noexcept { ::operator delete (p, alignment); }
    template <typename U> bool operator== (const CacheAlignedAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!= (const CacheAlignedAllocator<U>&) const noexcept { return false; }
};

using AlignedFloats = std::vector<float, CacheAlignedAllocator<float>>;

} // namespace neural
