#pragma once

#include <cstddef>
#include <cstdint>

/** Feeds one untrusted input to a fresh processor the way documents arrive: the first byte
    picks the door (0: host state, 1: current-program state, 2: preset file text), the rest is
    the data. Aborts when the processor ends up outside its model (a value outside 0...1, a
    program or channel out of range), so the fuzzer reports it like a crash. */
void feedPatchInput (const std::uint8_t* data, std::size_t size);
