#pragma once

#include <cstddef>
#include <cstdint>

/** Feeds one untrusted input to a fresh processor the way documents arrive: the first byte
    picks the door (0: host state, 1: current-program state, 2: preset file text), the rest is
    the data. Aborts when the processor ends up outside its model (a value outside 0...1, a
    program or channel out of range), when a document the reader accepts nests deeper than its
    limit, or when a state the plug-in wrote does not read back to the same bytes, so the fuzzer
    reports each like a crash. */
void feedPatchInput (const std::uint8_t* data, std::size_t size);

/** The same, on a thread with the small stack a host's loader thread may have (256 KiB):
    anything that recurses with the input overflows there long before it would on a main
    thread's 8 MiB. */
void feedPatchInputOnSmallStack (const std::uint8_t* data, std::size_t size);
