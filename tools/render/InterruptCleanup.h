#pragma once

#if ! defined(_WIN32)
 #include <csignal>
#endif

/** The names the tool has put on the disk and must not leave behind, removed when SIGINT or
    SIGTERM arrives: the handler unlinks them and dies of the same signal, so the caller sees
    the usual status. The names live in storage set aside up front, so the handler touches
    nothing but async-signal-safe calls. SIGXFSZ is ignored: a write past a file-size limit
    fails with EFBIG and is reported like a full disk.

    On Windows a console-control handler (Ctrl+C, Ctrl+Break, the console closing) removes them
    before the process ends; Deferral holds a lock the handler takes as well. */
namespace InterruptCleanup
{
/** Installs the handlers; once per process, before any name is kept. */
void install() noexcept;

/** Keeps path for removal; the slot to forget it by, or -1 when the storage is full or the
    path too long (the caller then does without the name). */
int keep (const char* path) noexcept;

/** Stops keeping the name in slot (it was renamed or removed); -1 is ignored. */
void forget (int slot) noexcept;

/** Blocks SIGINT and SIGTERM (on Windows: the handler) for its lifetime: a step and the keeping
    of its name happen together, or not at all, as the handler sees them. */
class Deferral
{
public:
    Deferral() noexcept;
    ~Deferral();

    Deferral (const Deferral&) = delete;
    Deferral& operator= (const Deferral&) = delete;

private:
#if ! defined(_WIN32)
    sigset_t saved {};
#endif
};
} // namespace InterruptCleanup
