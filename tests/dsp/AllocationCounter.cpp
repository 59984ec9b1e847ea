/*
 * Replaces every global operator new and delete, so that heap allocations on a thread can be
 * counted while a ScopedAllocationCounter lives there. The two thread_local variables are the only
 * shared state. The counter's constructor zeroes the count and turns counting on, its destructor
 * turns counting off, and each replaced new bumps the count before allocating. Plain news go to
 * malloc and free. Aligned news go to the platform's aligned pair, and only the aligned delete
 * overloads hand blocks back to that pair.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
 #include <malloc.h>
#endif

namespace
{
// Thread-local, so allocations made by other threads while a counter lives are never counted.
thread_local bool counting = false;
thread_local long count = 0;

// Windows' C runtime has no aligned_alloc: its aligned blocks come from, and go back to, a pair of
// its own, which free() must never see.
void* alignedMalloc (std::size_t size, std::size_t align) noexcept
{
#if defined(_WIN32)
    return _aligned_malloc (size, align);
#else
    // aligned_alloc requires the size to be a multiple of the alignment, so the size is rounded
    // up: 20 bytes at alignment 16 becomes (20 + 15) / 16 * 16 = 32.
    return std::aligned_alloc (align, (size + align - 1) / align * align);
#endif
}

void alignedFree (void* p) noexcept
{
#if defined(_WIN32)
    _aligned_free (p);
#else
    std::free (p);
#endif
}

void* allocate (std::size_t size)
{
    // The count rises before the allocation is tried, so a request that ends in bad_alloc is still
    // counted.
    if (counting)
        ++count;

    // A zero-byte request asks malloc for one byte, so new still gets a non-null pointer; malloc
    // may return null for zero, and null would throw here.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++count;

    const auto align = static_cast<std::size_t> (alignment);
    if (void* p = alignedMalloc (size, align))
        return p;

    throw std::bad_alloc();
}
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    count = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

long ScopedAllocationCounter::getCount() const noexcept { return count; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { alignedFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { alignedFree (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { alignedFree (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { alignedFree (p); }
