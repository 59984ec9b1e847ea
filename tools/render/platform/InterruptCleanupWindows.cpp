#include "InterruptCleanup.h"

#include <juce_core/juce_core.h>

#include <windows.h>

#include <array>
#include <mutex>
#include <string>

namespace InterruptCleanup
{
namespace
{
// Three outputs, each with at most one name on the disk at a time, and room to spare.
constexpr std::size_t slotCount = 8;

std::recursive_mutex lock; // a Deferral holds it; so does the handler
std::array<std::wstring, slotCount> names;
std::array<bool, slotCount> inUse {};

/** Runs on a thread of its own when Ctrl+C or Ctrl+Break arrives or the console closes: removes
    the kept names, then lets the default handler end the process. */
BOOL WINAPI removeKeptNames (DWORD) noexcept
{
    const std::scoped_lock hold (lock);

    for (std::size_t i = 0; i < slotCount; ++i)
        if (inUse[i])
            ::DeleteFileW (names[i].c_str());

    return FALSE;
}
} // namespace

void install() noexcept { ::SetConsoleCtrlHandler (removeKeptNames, TRUE); }

int keep (const char* path) noexcept
{
    const Deferral deferral;

    for (std::size_t i = 0; i < slotCount; ++i)
    {
        if (! inUse[i])
        {
            names[i] = juce::String::fromUTF8 (path).toWideCharPointer();
            inUse[i] = true;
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
    inUse[(std::size_t) slot] = false;
}

Deferral::Deferral() noexcept { lock.lock(); }

Deferral::~Deferral() { lock.unlock(); }
} // namespace InterruptCleanup
