#include "gui/DesktopOpener.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int couldNotStart = 127;

/** The program's full path: as given when it holds a '/', else the first match on the PATH. */
std::string findProgram (const juce::String& program)
{
    if (program.containsChar ('/'))
        return ::access (program.toRawUTF8(), X_OK) == 0 ? program.toStdString() : std::string();

    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":", ""))
    {
        const auto candidate = folder + "/" + program;
        if (folder.isNotEmpty() && ::access (candidate.toRawUTF8(), X_OK) == 0)
            return candidate.toStdString();
    }

    return {};
}

/** The arguments as the C strings exec wants, built before fork: after it, in a process of a
    multi-threaded host, only async-signal-safe calls are allowed. */
struct Arguments
{
    explicit Arguments (const juce::StringArray& arguments)
    {
        for (const auto& argument : arguments)
            storage.push_back (argument.toStdString());

        for (auto& argument : storage)
            pointers.push_back (argument.data());

        pointers.push_back (nullptr);
    }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

/** The host's own descriptors (sound devices, lock files, sockets) must not live on in the
    viewer or browser the opener starts, which may outlast the host: every one above stderr is
    closed at exec. Marked rather than closed, so the watcher's status pipe keeps working until
    it has written. Runs between fork and exec: async-signal-safe calls only. */
void closeHostDescriptorsAtExec (int highestToMark) noexcept
{
    if (::close_range (3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;

    // A kernel older than 5.11: one descriptor at a time, up to the limit read before fork.
    for (int fd = 3; fd <= highestToMark; ++fd)
        if (const auto flags = ::fcntl (fd, F_GETFD); flags >= 0)
            ::fcntl (fd, F_SETFD, flags | FD_CLOEXEC);
}

int highestDescriptorLimit() noexcept
{
    rlimit limit {};
    const auto soft = ::getrlimit (RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    return (int) std::min<rlim_t> (soft == RLIM_INFINITY ? 65536 : soft, 65536) - 1;
}

/** Runs in the detached watcher process: starts the opener, waits for it and writes its exit
    status to the pipe. Async-signal-safe calls only. */
[[noreturn]] void watchOpener (const char* path, char* const* argv, int statusPipe) noexcept
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    ::sigaction (SIGPIPE, &ignore, nullptr); // nobody reading any more is no reason to crash

    ::setsid();
    int status = couldNotStart;
    const auto opener = ::fork();

    if (opener == 0)
    {
        ::execve (path, argv, environ); // the pipe is close-on-exec: the opener never holds it
        ::_exit (couldNotStart);
    }

    if (opener > 0)
    {
        int waitStatus = 0;
        pid_t result = 0;

        while ((result = ::waitpid (opener, &waitStatus, 0)) < 0 && errno == EINTR)
        {
        }

        if (result == opener)
            status = WIFEXITED (waitStatus) ? WEXITSTATUS (waitStatus) : 128 + WTERMSIG (waitStatus);
    }

    [[maybe_unused]] const auto written = ::write (statusPipe, &status, sizeof (status));
    ::_exit (0);
}
} // namespace

DesktopOpener::DesktopOpener()
    : openers ({ juce::StringArray ("xdg-open"), juce::StringArray ("gio", "open") })
{
}

DesktopOpener::~DesktopOpener()
{
    stopTimer();

    for (auto& watch : watches)
        ::close (watch.statusPipe);
}

void DesktopOpener::setOpeners (std::vector<juce::StringArray> candidates) { openers = std::move (candidates); }

void DesktopOpener::open (const juce::String& target, std::function<void()> onFailure)
{
    juce::StringArray command;
    std::string path;

    for (const auto& candidate : openers)
    {
        if (! candidate.isEmpty() && ! (path = findProgram (candidate[0])).empty())
        {
            command = candidate;
            break;
        }
    }

    int statusPipe[2] = { -1, -1 };

    if (path.empty() || ::pipe2 (statusPipe, O_CLOEXEC) != 0)
    {
        if (onFailure != nullptr)
            onFailure();
        return;
    }

    command.add (target);
    Arguments arguments (command);

    // The intermediate process only starts the watcher and ends: it is reaped right here,
    // and the watcher and the opener belong to init from then on.
    const auto highestToMark = highestDescriptorLimit();
    const auto intermediate = ::fork();

    if (intermediate == 0)
    {
        ::close (statusPipe[0]); // only the plug-in reads the answer
        closeHostDescriptorsAtExec (highestToMark);

        if (const auto watcher = ::fork(); watcher == 0)
            watchOpener (path.c_str(), arguments.pointers.data(), statusPipe[1]);
        else
            ::_exit (watcher > 0 ? 0 : 1);
    }

    ::close (statusPipe[1]);
    int intermediateStatus = 0;

    if (intermediate > 0)
        while (::waitpid (intermediate, &intermediateStatus, 0) < 0 && errno == EINTR)
        {
        }

    if (intermediate < 0 || ! WIFEXITED (intermediateStatus) || WEXITSTATUS (intermediateStatus) != 0)
    {
        ::close (statusPipe[0]);
        if (onFailure != nullptr)
            onFailure();
        return;
    }

    ::fcntl (statusPipe[0], F_SETFL, O_NONBLOCK);
    watches.push_back ({ statusPipe[0], juce::Time::getMillisecondCounter(), std::move (onFailure) });
    startTimer (100);
}

bool DesktopOpener::check (Watch& watch)
{
    int status = 0;
    const auto got = ::read (watch.statusPipe, &status, sizeof (status));

    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return juce::Time::getMillisecondCounter() - watch.startedAt < (juce::uint32) watchMilliseconds;

    // A status, or the watcher gone without one: either way the answer is in.
    const auto failed = got != (ssize_t) sizeof (status) || status != 0;

    if (failed && watch.onFailure != nullptr)
        watch.onFailure();

    return false;
}

void DesktopOpener::timerCallback()
{
    // Taken out first: a failure callback may start another opener.
    auto current = std::move (watches);
    watches.clear();

    for (auto& watch : current)
    {
        if (check (watch))
            watches.push_back (std::move (watch));
        else
            ::close (watch.statusPipe);
    }

    if (watches.empty())
        stopTimer();
}
