#pragma once

/** Counts the heap allocations made by this thread while an instance lives (the test program
    replaces the global operator new for this).
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    [[nodiscard]] long getCount() const noexcept;
};
