#pragma once

/** Counts every heap allocation (malloc, calloc, realloc, aligned forms, and so operator new)
    that this thread makes while an instance lives. The test program replaces the C allocator
    for this, so it works for the toolkit's allocations as well as ours. */
class ScopedMallocCounter
{
public:
    ScopedMallocCounter() noexcept;
    ~ScopedMallocCounter();

    ScopedMallocCounter (const ScopedMallocCounter&) = delete;
    ScopedMallocCounter& operator= (const ScopedMallocCounter&) = delete;

    long getCount() const noexcept;
};
