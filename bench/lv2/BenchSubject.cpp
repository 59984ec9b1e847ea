/*
 * Implements the copy floor, which copies each input vector to the matching output vector, and the
 * per-channel wrapper, which forwards prepareRun and run to each mono instance in order.
 */
#include "BenchSubject.h"

#include <cstring>
#include <utility>

MemcpyFloor::MemcpyFloor (int channels, int blockSize)
    : inputs (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (blockSize))),
      outputs (inputs)
{
}

void MemcpyFloor::run (std::uint32_t frames) noexcept
{
    // frames must not exceed the constructor's block size; outputs was built as a copy of inputs,
    // so both have that length.
    for (size_t c = 0; c < inputs.size(); ++c)
        std::memcpy (outputs[c].data(), inputs[c].data(), frames * sizeof (float));
}

PerChannel::PerChannel (std::vector<std::unique_ptr<BenchSubject>> monoInstances)
    : instances (std::move (monoInstances))
{
}

void PerChannel::prepareRun() noexcept
{
    for (auto& instance : instances)
        instance->prepareRun();
}

void PerChannel::run (std::uint32_t frames) noexcept
{
    for (auto& instance : instances)
        instance->run (frames);
}
