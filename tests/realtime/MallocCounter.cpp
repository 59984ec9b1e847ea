/*
 * Replaces the C allocation functions with versions that forward to the C library's own entry
 * points and, while counting is on for the calling thread, add one per call. ScopedMallocCounter
 * turns counting on for its lifetime: its constructor zeroes the thread's total before starting,
 * its destructor stops counting, and getCount reads the total so far.
 */
#include "MallocCounter.h"

#include <cerrno>
#include <cstddef>

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);
}

namespace
{
// Both values are per thread, so allocations made by other threads never reach a counter.
thread_local bool counting = false;
thread_local long allocations = 0;

void note() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        note();
        return __libc_realloc (pointer, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        note();
        *result = __libc_memalign (alignment, size);
        return *result == nullptr ? ENOMEM : 0;
    }

    // Freeing passes straight through uncounted: only requests for memory raise the total.
    void free (void* pointer) { __libc_free (pointer); }
}

ScopedMallocCounter::ScopedMallocCounter() noexcept
{
    allocations = 0;
    counting = true;
}

ScopedMallocCounter::~ScopedMallocCounter() { counting = false; }

long ScopedMallocCounter::getCount() const noexcept { return allocations; }
