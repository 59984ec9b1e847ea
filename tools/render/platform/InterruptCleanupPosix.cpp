#include "InterruptCleanup.h"

#include <array>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace InterruptCleanup
{
namespace
{
// Three outputs, each with at most one name on the disk at a time, and room to spare.
constexpr std::size_t slotCount = 8;

std::array<std::array<char, PATH_MAX>, slotCount> names {};
std::array<volatile sig_atomic_t, slotCount> inUse {};

void removeKeptNamesAndDie (int signalNumber)
{
    for (std::size_t i = 0; i < slotCount; ++i)
        if (inUse[i] != 0)
            ::unlink (names[i].data());

    // The handler was installed with SA_RESETHAND: the signal, blocked while it runs, is
    // delivered again with its default action when it returns.
    ::raise (signalNumber);
}

sigset_t interruptions() noexcept
{
    sigset_t set;
    sigemptyset (&set);
    sigaddset (&set, SIGINT);
    sigaddset (&set, SIGTERM);
    return set;
}
} // namespace

void install() noexcept
{
    struct sigaction action
    {
    };
    action.sa_handler = removeKeptNamesAndDie;
    action.sa_mask = interruptions();
    action.sa_flags = SA_RESETHAND;

    for (const auto signalNumber : { SIGINT, SIGTERM })
    {
        struct sigaction previous
        {
        };

        // A shell starts a background job with SIGINT ignored; it stays ignored.
        if (::sigaction (signalNumber, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction (signalNumber, &action, nullptr);
    }

    ::signal (SIGXFSZ, SIG_IGN);
    // A pipe or FIFO whose reader went away is a write error to report, not a reason to die.
    ::signal (SIGPIPE, SIG_IGN);
}

int keep (const char* path) noexcept
{
    const Deferral deferral;

    if (std::strlen (path) >= PATH_MAX)
        return -1;

    for (std::size_t i = 0; i < slotCount; ++i)
    {
        if (inUse[i] == 0)
        {
            std::strcpy (names[i].data(), path);
            inUse[i] = 1;
            return (int) i;
        }
    }

    return -1;
}

void forget (int slot) noexcept
{
    if (slot < 0 || slot >= (int) slotCount)
        return;

    const Deferral deferral;
    inUse[(std::size_t) slot] = 0;
}

Deferral::Deferral() noexcept
{
    const auto set = interruptions();
    ::sigprocmask (SIG_BLOCK, &set, &saved);
}

Deferral::~Deferral() { ::sigprocmask (SIG_SETMASK, &saved, nullptr); }
} // namespace InterruptCleanup
