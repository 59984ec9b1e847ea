#pragma once

// Runs one fuzz input on a thread with a small stack, as a host's audio or worker thread may
// have: a reader that recurses per byte of input overflows here long before it would on the
// main thread's 8 MiB.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>

using FuzzFeed = void (*) (const std::uint8_t* data, std::size_t size);

inline void runOnSmallStack (FuzzFeed feed, const std::uint8_t* data, std::size_t size)
{
    struct Input
    {
        FuzzFeed feed;
        const std::uint8_t* data;
        std::size_t size;
    } input { feed, data, size };

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstacksize (&attributes, 256 * 1024);

    pthread_t thread;
    const auto body = [] (void* arg) -> void*
    {
        const auto& in = *static_cast<Input*> (arg);
        in.feed (in.data, in.size);
        return nullptr;
    };

    if (pthread_create (&thread, &attributes, body, &input) != 0)
        std::abort();

    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);
}
