#include "BenchSubject.h"

#include <cstring>

MemcpyFloor::MemcpyFloor (int channels, int blockSize)
    : inputs (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (blockSize))),
      outputs (inputs)
{
}

void MemcpyFloor::run (std::uint32_t frames) noexcept
{
    for (size_t c = 0; c < inputs.size(); ++c)
        std::memcpy (outputs[c].data(), inputs[c].data(), frames * sizeof (float));
}
