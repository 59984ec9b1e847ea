#pragma once

#include <cstddef>
#include <cstdint>

/** Opens one untrusted audio file the way the render tool does (chunk walk, FLAC decode, the
    toolkit's reader, the header checks) and, when it is accepted, reads its first and last
    frames. Aborts when an accepted file breaks what the checks promise (a mono or stereo file
    of a sane rate whose promised frames can be read), so the fuzzer reports it like a crash. */
void feedAudioInput (const std::uint8_t* data, std::size_t size);

/** The same on a thread with a 256 KiB stack, so that anything recursing with the input fails. */
void feedAudioInputOnSmallStack (const std::uint8_t* data, std::size_t size);
