#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

/** Each instance's value, owned here and found by the instance's handle without a lock.

    Handles are added and removed on the host's setup threads, one at a time (a mutex); find
    never locks or waits. A handle is never looked up while it is being removed (a host calls
    nothing else of an instance it is cleaning up), so a value found is never one being
    destroyed. A full table refuses more handles.
*/
template <typename Value, std::size_t capacity>
class InstanceTable
{
public:
    static_assert ((capacity & (capacity - 1)) == 0, "the probe wraps with a mask");

    InstanceTable() = default;

    ~InstanceTable()
    {
        // The values of instances a host never cleaned up.
        for (auto& slot : slots)
        {
            const std::unique_ptr<Value> left { slot.value.exchange (nullptr, std::memory_order_relaxed) };
        }
    }

    InstanceTable (const InstanceTable&) = delete;
    InstanceTable& operator= (const InstanceTable&) = delete;

    /** False when the table is full; the value is then destroyed. */
    bool add (const void* handle, std::unique_ptr<Value> value)
    {
        const std::scoped_lock lock (mutex);

        for (std::size_t probe = 0; probe < capacity; ++probe)
        {
            auto& slot = slots[(firstSlot (handle) + probe) & mask];
            const auto* held = slot.handle.load (std::memory_order_relaxed);

            if (held == nullptr || held == removed())
            {
                // The value is in place before a reader can see the handle.
                slot.value.store (value.release(), std::memory_order_relaxed);
                slot.handle.store (handle, std::memory_order_release);
                return true;
            }
        }

        return false;
    }

    /** Destroys the handle's value. */
    void remove (const void* handle)
    {
        const std::scoped_lock lock (mutex);

        if (auto* slot = slotOf (handle))
        {
            slot->handle.store (removed(), std::memory_order_release);
            const std::unique_ptr<Value> destroyed { slot->value.exchange (nullptr, std::memory_order_relaxed) };
        }
    }

    Value* find (const void* handle) const noexcept
    {
        const auto* slot = slotOf (handle);
        return slot != nullptr ? slot->value.load (std::memory_order_relaxed) : nullptr;
    }

private:
    struct Slot
    {
        std::atomic<const void*> handle { nullptr };
        std::atomic<Value*> value { nullptr };
    };

    static constexpr std::size_t mask = capacity - 1;

    // A removed slot keeps later handles of its probe sequence reachable.
    const void* removed() const noexcept { return &mutex; }

    static std::size_t firstSlot (const void* handle) noexcept
    {
        // Allocations are aligned, so the low bits say little.
        const auto bits = reinterpret_cast<std::uintptr_t> (handle);
        return static_cast<std::size_t> ((bits >> 4) ^ (bits >> 12));
    }

    const Slot* slotOf (const void* handle) const noexcept
    {
        for (std::size_t probe = 0; probe < capacity; ++probe)
        {
            const auto& slot = slots[(firstSlot (handle) + probe) & mask];
            const auto* held = slot.handle.load (std::memory_order_acquire);

            if (held == handle)
                return &slot;

            if (held == nullptr)
                return nullptr;
        }

        return nullptr;
    }

    Slot* slotOf (const void* handle) noexcept { return const_cast<Slot*> (std::as_const (*this).slotOf (handle)); }

    std::array<Slot, capacity> slots;
    mutable std::mutex mutex;
};
