/*
 * Opens files and folders only beneath a root folder whose descriptor the constructor holds, so
 * the names handed in cannot lead out of it. openBeneath refuses creation and slashes inside
 * components, then tries the kernel's openat2 with RESOLVE_BENEATH when the resolution mode allows
 * it, and falls back to walkBeneath only when the kernel lacks that call. walkBeneath resolves one
 * name at a time against a chain of O_PATH folder descriptors, reads each link itself and splices
 * its target into the names still pending, so "..", absolute targets and link loops are judged
 * here. openFolderForWriting instead creates missing folders one by one and never steps through a
 * link.
 */
#include "engine/storage/ConfinedFolder.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vector>

#if defined(SYS_openat2)
 #include <linux/openat2.h>
#endif

namespace vantiro::presets
{
namespace
{
/** What every open adds; O_PATH takes no other flag than O_CLOEXEC (openat2 refuses O_NOCTTY). */
constexpr int withDefaults (int flags) noexcept { return flags | ((flags & O_PATH) != 0 ? O_CLOEXEC : O_CLOEXEC | O_NOCTTY); }
// As many links as the kernel itself follows in one lookup before it gives up.
constexpr int maximumLinksFollowed = 40;

// Packs an errno as its negative, so error() gives it back: failed (EXDEV) holds -EXDEV and is not
// open.
FileDescriptor failed (int error) { return FileDescriptor (-error); }

FileDescriptor openAt (int folder, const char* name, int flags, mode_t mode = 0)
{
    // Only EINTR retries; any other failure comes back as the negated errno.
    for (;;)
    {
        const auto fd = ::openat (folder, name, withDefaults (flags), mode);

        if (fd >= 0 || errno != EINTR)
            return fd >= 0 ? FileDescriptor (fd) : failed (errno);
    }
}

// Used only by openFolderForWriting, so mkdirat is never asked to make or climb "." or "..".
bool isPlainName (const juce::String& name) noexcept { return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/'); }

/** The components in the order they are taken: the next one is at the back. */
std::vector<std::string> pendingFrom (const juce::StringArray& components)
{
    std::vector<std::string> pending;

    // Reversed so pop_back yields names in order: {"a", "b"} is stored as {"b", "a"} and "a" is
    // taken first.
    for (int i = components.size(); --i >= 0;)
        pending.emplace_back (components[i].toStdString());

    return pending;
}

/** Puts a link's target in front of what is still to be resolved. */
void spliceLinkTarget (const std::string& target, std::vector<std::string>& pending)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;

    // "<=" keeps the empty part after a trailing slash: "x/../y" gives "x", "..", "y", and "dir/"
    // gives "dir", "", which walkBeneath treats as ".".
    while (start <= target.size())
    {
        const auto end = std::min (target.find ('/', start), target.size());
        parts.push_back (target.substr (start, end - start));
        start = end + 1;
    }

    // Pushed back to front so the target's first part is the next one taken, ahead of the rest of
    // the original path.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        pending.push_back (*part);
}

/** A link's target; empty when the name is not (or no longer) a link. */
std::string readLink (int folder, const std::string& name)
{
    std::array<char, PATH_MAX> buffer {};
    const auto length = ::readlinkat (folder, name.c_str(), buffer.data(), buffer.size());

    // readlinkat writes no terminating NUL and truncates silently, so a length that fills the
    // whole buffer is treated as no link.
    if (length <= 0 || (size_t) length >= buffer.size())
        return {};

    return { buffer.data(), (size_t) length };
}

bool isLink (int fd) noexcept
{
    struct stat info
    {
    };
    // On a descriptor opened with O_PATH and O_NOFOLLOW, fstat describes the link itself.
    return ::fstat (fd, &info) == 0 && S_ISLNK (info.st_mode);
}

#if defined(SYS_openat2)
FileDescriptor openat2Beneath (int folder, const juce::String& path, int flags)
{
    open_how how {};
    how.flags = (juce::uint64) withDefaults (flags);
    // RESOLVE_BENEATH makes the kernel refuse any step out of folder, whether by ".." or by a
    // link; RESOLVE_NO_MAGICLINKS also refuses /proc-style links.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;

    for (;;)
    {
        const auto fd = ::syscall (SYS_openat2, folder, path.toRawUTF8(), &how, sizeof (how));

        // EAGAIN: a rename raced with a ".." in the lookup, which the kernel then refuses to judge.
        if (fd >= 0 || (errno != EINTR && errno != EAGAIN))
            return fd >= 0 ? FileDescriptor ((int) fd) : failed (errno);
    }
}
#endif
} // namespace

// When this open fails, root holds the negated errno, and the open methods below answer EBADF.
ConfinedFolder::ConfinedFolder (const juce::File& folder, Resolution how)
    : root (openAt (AT_FDCWD, folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY)),
      resolution (how)
{
}

FileDescriptor ConfinedFolder::openBeneath (const juce::StringArray& components, int flags) const
{
    if (! isOpen())
        return failed (EBADF);

    if ((flags & O_CREAT) != 0)
        return failed (EINVAL);

    // An empty list opens the root itself.
    if (components.isEmpty())
        return openAt (root.get(), ".", flags);

    // "." and ".." pass this check; the kernel or walkBeneath judges them.
    for (const auto& component : components)
        if (component.isEmpty() || component.containsChar ('/'))
            return failed (EINVAL);

#if defined(SYS_openat2)
    if (resolution == Resolution::kernelWhenAvailable)
    {
        auto fd = openat2Beneath (root.get(), components.joinIntoString ("/"), flags);

        // Only ENOSYS, a kernel without openat2, falls back to the walk; a result or refusal such
        // as EXDEV is final.
        if (fd.error() != ENOSYS)
            return fd;
    }
#endif

    return walkBeneath (components, flags);
}

FileDescriptor ConfinedFolder::walkBeneath (const juce::StringArray& components, int flags) const
{
    std::vector<FileDescriptor> folders; // the chain below the root; empty at the root itself
    auto pending = pendingFrom (components);
    int linksFollowed = 0;

    const auto current = [&] { return folders.empty() ? root.get() : folders.back().get(); };

    while (! pending.empty())
    {
        const auto name = pending.back();
        pending.pop_back();

        if (name.empty() || name == ".")
        {
            if (pending.empty())
                return openAt (current(), ".", flags);
            continue;
        }

        if (name == "..")
        {
            // A ".." at the root would leave it, so it fails with EXDEV, as openat2 does.
            if (folders.empty())
                return failed (EXDEV);

            folders.pop_back();

            if (pending.empty())
                return openAt (current(), ".", flags);
            continue;
        }

        const auto isLast = pending.empty();
        // Folders on the way are opened as O_PATH directories without following links, so a link
        // there fails with ELOOP or ENOTDIR and is resolved below.
        auto fd = openAt (current(), name.c_str(), isLast ? (flags | O_NOFOLLOW) : (O_PATH | O_DIRECTORY | O_NOFOLLOW));

        // O_PATH with O_NOFOLLOW opens a link itself rather than failing on it.
        const auto openedALink = fd.isOpen() && (flags & O_PATH) != 0 && isLast && isLink (fd.get());

        if (fd.isOpen() && ! openedALink)
        {
            if (isLast)
                return fd;

            folders.push_back (std::move (fd));
            continue;
        }

        // Only a failure a link could cause goes on; ENOENT or EACCES is returned as it is.
        if (! openedALink && fd.error() != ELOOP && fd.error() != ENOTDIR)
            return fd;

        const auto target = readLink (current(), name);

        // Not a link after all (a regular file in mid-path, say): the original error stands.
        if (target.empty())
            return openedALink ? failed (ENOENT) : std::move (fd);

        // A link to itself is spliced again and again until the 41st follow fails with ELOOP.
        if (++linksFollowed > maximumLinksFollowed)
            return failed (ELOOP);

        if (target.front() == '/')
            return failed (EXDEV);

        spliceLinkTarget (target, pending);
    }

    return openAt (current(), ".", flags);
}

FileDescriptor ConfinedFolder::openForReading (const juce::StringArray& components, LinkAtName linkAtName) const
{
    // Non-blocking: a FIFO without a writer opens at once and is then refused by its kind.
    return openBeneath (components, O_RDONLY | O_NONBLOCK | (linkAtName == LinkAtName::refuse ? O_NOFOLLOW : 0));
}

FileDescriptor ConfinedFolder::openFolderBeneath (const juce::StringArray& components) const { return openBeneath (components, O_RDONLY | O_DIRECTORY); }

// O_PATH needs no read permission, and in both resolutions a link at the end is followed, so the
// kind reported is that of its target.
FileKind ConfinedFolder::kindBeneath (const juce::StringArray& components) const { return kindOf (openBeneath (components, O_PATH)); }

FileDescriptor ConfinedFolder::openFolderForWriting (const juce::StringArray& components) const
{
    if (! isOpen())
        return failed (EBADF);

    // A fresh descriptor for the root, so moving the next folder into this one never closes root.
    auto folder = openAt (root.get(), ".", O_RDONLY | O_DIRECTORY);

    for (const auto& component : components)
    {
        if (! isPlainName (component))
            return failed (EINVAL);

        const auto* name = component.toRawUTF8();

        // EEXIST is accepted, so folders already there are reused.
        if (::mkdirat (folder.get(), name, 0777) != 0 && errno != EEXIST)
            return failed (errno);

        // O_NOFOLLOW makes a link at this name fail rather than be entered, even a link that
        // appeared after mkdirat.
        auto next = openAt (folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);

        if (! next.isOpen())
            return next;

        folder = std::move (next);
    }

    return folder;
}
} // namespace vantiro::presets
