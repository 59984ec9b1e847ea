#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

/** What the LFO of the playing module is doing, published by the audio thread after each block
    for the editor's LED: its phase (0 <= phase < 1, where the waveform starts at its peak) and
    its frequency in Hz.

    The audio thread only stores: two floats packed into one lock-free 64-bit atomic, so a
    reader never sees the phase of one block with the rate of another, and a count of the blocks
    published, so a reader can tell a running LFO from one whose host stopped processing.
*/
class LfoMonitor
{
public:
    struct Reading
    {
        float phase = 0.0f;
        float hz = 0.0f;
        std::uint32_t blocks = 0; // blocks published so far; wraps around
    };

    /** Audio thread: after a block. */
    void publish (float phase, float hz) noexcept
    {
        const auto packed = (static_cast<std::uint64_t> (std::bit_cast<std::uint32_t> (hz)) << 32) | std::bit_cast<std::uint32_t> (phase);
        state.store (packed, std::memory_order_relaxed);
        blocks.fetch_add (1, std::memory_order_release);
    }

    /** Any thread. */
    [[nodiscard]] Reading read() const noexcept
    {
        const auto count = blocks.load (std::memory_order_acquire);
        const auto packed = state.load (std::memory_order_relaxed);
        return { std::bit_cast<float> (static_cast<std::uint32_t> (packed)), std::bit_cast<float> (static_cast<std::uint32_t> (packed >> 32)), count };
    }

private:
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
                   "the audio thread must never wait on the LED");

    std::atomic<std::uint64_t> state { 0 };
    std::atomic<std::uint32_t> blocks { 0 };
};
