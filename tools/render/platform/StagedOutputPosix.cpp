/*
 * Writes a render output so that the destination changes only once the whole output has been
 * written. prepare picks one of two routes. An existing file that is not regular, such as a FIFO
 * or character device, is opened in place, the output is staged in a nameless temporary file, and
 * publish copies the staged bytes into it. Any other path is resolved through its links, the
 * output is staged in an unnamed or hidden file beside the target, and publish renames that file
 * over the target. The caller writes through createStream, then finish checks the staged data,
 * then publish. Any staging name that exists on disk is registered with InterruptCleanup::keep
 * inside a Deferral and forgotten once it is renamed or removed.
 */
#include "StagedOutput.h"

#include "InterruptCleanup.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Caps the hops in resolveNewOrRegular, so a link loop ends with "it goes through too many links"
// instead of running on.
constexpr int mostLinksFollowed = 40;

// Device and inode together identify a file, whatever path was used to reach it.
FileIdentity identityOf (const struct stat& info) noexcept { return { (std::uint64_t) info.st_dev, (std::uint64_t) info.st_ino }; }

juce::String describeError (int error) { return juce::String (std::strerror (error)).toLowerCase(); }

// For example, "a/b/c.wav" gives "a/b", "c.wav" gives "." and "/c.wav" gives "/", so a path at the
// root still has a folder.
std::string folderOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? std::string (".") : (slash == 0 ? std::string ("/") : path.substr (0, slash));
}

std::string nameOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// realpath succeeds only when every component exists, so a file still to be created fails with
// ENOENT; resolveNewOrRegular relies on that.
std::optional<std::string> realPath (const std::string& path)
{
    std::array<char, PATH_MAX> resolved {};

    if (::realpath (path.c_str(), resolved.data()) == nullptr)
        return std::nullopt;

    return std::string (resolved.data());
}

/** Where a regular output lands: through every link (dangling ones too) and folder link, so
    that the file replaced is the link's target and never the link. */
std::optional<std::string> resolveNewOrRegular (std::string path, juce::String& why)
{
    for (int hops = 0; hops < mostLinksFollowed; ++hops)
    {
        if (auto existing = realPath (path))
            return existing;

        // ENOENT means a dangling link or a file not yet created; any other error, such as EACCES,
        // ends the search with its description.
        if (errno != ENOENT)
        {
            why = describeError (errno);
            return std::nullopt;
        }

        struct stat link
        {
        };

        // lstat looks at the link itself, whose target may be missing.
        if (::lstat (path.c_str(), &link) == 0 && S_ISLNK (link.st_mode))
        {
            std::array<char, PATH_MAX> target {};
            // readlink adds no terminator, so the length it returns is used directly; 0 or -1
            // counts as unreadable.
            const auto length = ::readlink (path.c_str(), target.data(), target.size() - 1);

            if (length <= 0)
            {
                why = "its link cannot be read";
                return std::nullopt;
            }

            const std::string pointsTo (target.data(), (size_t) length);
            // A relative target is taken from the link's folder: the link /out/a.wav pointing to
            // ../b.wav becomes /out/../b.wav, which the next pass resolves.
            path = pointsTo.front() == '/' ? pointsTo : folderOf (path) + "/" + pointsTo;
            continue;
        }

        // The path is neither an existing file nor a link, so it names a new file; its folder must
        // exist, and it is resolved so that the result is absolute.
        const auto folder = realPath (folderOf (path));

        if (! folder)
        {
            why = "its folder does not exist";
            return std::nullopt;
        }

        // This avoids a double slash at the root: folder "/" and name "x" give "/x", not "//x".
        return (*folder == "/" ? std::string() : *folder) + "/" + nameOf (path);
    }

    why = "it goes through too many links";
    return std::nullopt;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. With umask 022
// this gives 0666 & ~022 = 0644.
mode_t modeForNewFiles()
{
    const auto mask = ::umask (0);
    ::umask (mask);
    return 0666 & ~mask;
}

/** A file system without unnamed files says so in one of these ways. */
bool lacksUnnamedFiles (int error) noexcept { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// For example, /out/mix.wav gives /out/.mix.wav.XXXXXX.
std::string hiddenNamePattern (const std::string& target) { return folderOf (target) + "/." + nameOf (target) + ".XXXXXX"; }

/** A hidden name beside target for the unnamed file fd: a random suffix, tried until one is
    free (linkat never replaces a file). Kept for removal on an interruption. */
bool nameUnnamedFile (int fd, const std::string& target, std::string& name, int& keptSlot, int& error)
{
    // Linking through /proc/self/fd with AT_SYMLINK_FOLLOW gives the unnamed file a name without
    // special privileges.
    const auto procPath = "/proc/self/fd/" + std::to_string (fd);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = hiddenNamePattern (target);

        // sizeof (letters) - 1 leaves out the terminating NUL, so each of the last six characters
        // is one of the 62 letters and digits.
        for (auto i = name.size() - 6; i < name.size(); ++i)
            name[i] = letters[random.nextInt ((int) sizeof (letters) - 1)];

        // SIGINT and SIGTERM stay blocked across linking and keep, so an interruption never finds
        // the name on disk but not yet registered.
        const InterruptCleanup::Deferral deferral;

        // Without /proc, the descriptor itself (which needs a capability most users lack).
        const auto linked = ::linkat (AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                            (errno == ENOENT && ::linkat (fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0);

        if (linked)
        {
            // keep returns -1 when all slots are taken; forget ignores -1, and the name is still
            // removed by the destructor or renamed by publish.
            keptSlot = InterruptCleanup::keep (name.c_str());
            return true;
        }

        // EEXIST means the random name was taken, so another is drawn; any other error is final.
        if (errno != EEXIST)
        {
            error = errno;
            return false;
        }
    }

    // All 100 names drawn were already taken.
    error = EEXIST;
    return false;
}

void syncFolderOf (const std::string& path)
{
    // The folder is opened read-only only so that fsync can flush its entries.
    const auto fd = ::open (folderOf (path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        ::fsync (fd); // the rename survives a power cut; a failure here loses nothing
        ::close (fd);
    }
}
} // namespace

StagedOutput::StagedOutput (const juce::File& requested)
    : requestedFile (requested)
{
}

// Closing an unnamed staging file discards it. A staging name still set means publish never
// completed its rename, so the file is removed and its slot freed together.
StagedOutput::~StagedOutput()
{
    if (staging >= 0)
        ::close (staging);

    if (destination >= 0)
        ::close (destination);

    if (! stagingPath.empty())
    {
        const InterruptCleanup::Deferral deferral;
        ::unlink (stagingPath.c_str());
        InterruptCleanup::forget (keptSlot);
    }
}

std::unique_ptr<StagedOutput> StagedOutput::prepare (const juce::File& requestedFile, juce::String& problem)
{
    std::unique_ptr<StagedOutput> output (new StagedOutput (requestedFile));
    struct stat info
    {
    };
    juce::String why;

    const auto path = requestedFile.getFullPathName().toStdString();
    // stat follows links. A path that cannot be stat'ed, such as a file not yet created, counts as
    // regular.
    const auto isSpecialFile = ::stat (path.c_str(), &info) == 0 && ! S_ISREG (info.st_mode);
    // Both routes read targetPath; stageReplacement replaces it with the resolved path.
    output->targetPath = path;

    if (! (isSpecialFile ? output->openInPlace (info, why) : output->stageReplacement (why)))
    {
        problem = output->cannotWrite (why);
        return nullptr;
    }

    return output;
}

bool StagedOutput::openInPlace (const struct stat& info, juce::String& why)
{
    // regular false makes publish copy the staged bytes into destination instead of renaming.
    regular = false;

    if (S_ISDIR (info.st_mode) || S_ISBLK (info.st_mode))
    {
        why = S_ISDIR (info.st_mode) ? "it is a folder" : "it is a disk device";
        return false;
    }

    // Opening without blocking: a FIFO nobody reads fails at once instead of waiting for ever.
    destination = ::open (targetPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    // With O_NONBLOCK, opening a FIFO for writing with no reader fails with ENXIO.
    if (destination < 0)
    {
        why = errno == ENXIO ? juce::String ("nobody is reading from it") : describeError (errno);
        return false;
    }

    struct stat opened
    {
    };

    // The file is checked again after opening, because the path may have been replaced since
    // prepare's stat. O_NONBLOCK is then cleared so that the copy's writes wait for a slow reader.
    if (::fstat (destination, &opened) != 0 || S_ISREG (opened.st_mode) || S_ISDIR (opened.st_mode))
    {
        why = "it changed while it was opened";
        return false;
    }

    ::fcntl (destination, F_SETFL, ::fcntl (destination, F_GETFL) & ~O_NONBLOCK);
    existing = identityOf (opened);
    // The staged copy goes to a temporary folder, since nothing can be renamed over a device or
    // FIFO.
    return stageNameless (why);
}

bool StagedOutput::stageReplacement (juce::String& why)
{
    const auto target = resolveNewOrRegular (targetPath, why);

    if (! target)
        return false;

    targetPath = *target;
    auto mode = modeForNewFiles();
    struct stat info
    {
    };

    // A file that exists must still be regular after resolving; a new file gets the umask-derived
    // mode.
    if (::stat (targetPath.c_str(), &info) == 0)
    {
        if (! S_ISREG (info.st_mode))
        {
            why = "it changed while it was looked at";
            return false;
        }

        existing = identityOf (info);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        mode = info.st_mode & 07777; // the replacement keeps the permissions the file had
    }

    return stageBesideTarget (mode, why);
}

bool StagedOutput::stageBesideTarget (mode_t mode, juce::String& why)
{
    // Unnamed until the render has succeeded: whatever ends the process before then, even a
    // SIGKILL, leaves nothing in the folder.
    staging = ::open (folderOf (targetPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);

    // fchmod applies the mode exactly, because open filters it through the umask: a 0664 file
    // stays 0664 under umask 022.
    if (staging >= 0)
    {
        ::fchmod (staging, mode);
        return true;
    }

    // Only the "no unnamed files" errors fall back to a named hidden file; other errors are
    // reported.
    if (! lacksUnnamedFiles (errno))
    {
        why = "its folder does not take new files (" + describeError (errno) + ")";
        return false;
    }

    auto pattern = hiddenNamePattern (targetPath);
    // The Deferral covers both creating the file and registering it, so the name is never on disk
    // unregistered.
    const InterruptCleanup::Deferral deferral;
    staging = ::mkostemp (pattern.data(), O_CLOEXEC);

    if (staging < 0)
    {
        why = "its folder does not take new files (" + describeError (errno) + ")";
        return false;
    }

    stagingPath = pattern;
    // mkostemp creates the file as 0600, and fchmod then sets the mode it should have.
    keptSlot = InterruptCleanup::keep (stagingPath.c_str());
    ::fchmod (staging, mode);
    return true;
}

bool StagedOutput::stageNameless (juce::String& why)
{
    const auto* configured = std::getenv ("TMPDIR");
    // TMPDIR is used only when it is absolute; otherwise /tmp.
    const auto folder = configured != nullptr && *configured == '/' ? std::string (configured) : std::string ("/tmp");

    // O_RDWR, because copyStagedInto reads the staged bytes back.
    staging = ::open (folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);

    if (staging >= 0)
        return true;

    auto pattern = folder + "/vantiro-render-XXXXXX";
    const InterruptCleanup::Deferral deferral; // the name is gone before an interruption can see it
    staging = ::mkostemp (pattern.data(), O_CLOEXEC);

    if (staging < 0)
    {
        why = "no temporary file could be made (" + describeError (errno) + ")";
        return false;
    }

    ::unlink (pattern.c_str()); // nameless from now on: nothing to clean up, whatever happens
    return true;
}

juce::String StagedOutput::describeFailure() const { return record.failed ? describeError (record.error) : juce::String ("the write failed"); }

// The stream is given record, whose failed, error and end fields finish and copyStagedInto later
// read.
std::unique_ptr<juce::OutputStream> StagedOutput::createStream() { return std::make_unique<DescriptorOutputStream> (staging, record); }

// Three checks: the stream reported no failure, fsync got the data to disk, and the file size
// equals record.end. A write that stopped short leaves st_size below record.end.
bool StagedOutput::finish (juce::String& problem)
{
    struct stat info
    {
    };

    if (record.failed)
        return refuse (problem, describeFailure());

    if (::fsync (staging) != 0)
        return refuse (problem, describeError (errno));

    if (::fstat (staging, &info) != 0 || info.st_size != record.end)
        return refuse (problem, "the written file is not complete");

    return true;
}

bool StagedOutput::publish (juce::String& problem)
{
    juce::String why;

    if (! regular)
    {
        if (! copyStagedInto (destination, why))
            return refuse (problem, why);

        // Errors from close are reported, and destination is set to -1 either way, so the
        // destructor never closes it a second time.
        const auto closed = ::close (destination);
        destination = -1;

        if (closed != 0)
            return refuse (problem, describeError (errno));

        return true;
    }

    // An empty stagingPath means an O_TMPFILE file, which needs a name before it can be renamed;
    // the mkostemp fallback already has one.
    if (stagingPath.empty())
    {
        int error = 0;

        if (! nameUnnamedFile (staging, targetPath, stagingPath, keptSlot, error))
        {
            // Cleared so that the destructor does not unlink the last candidate name, which may
            // belong to another file.
            stagingPath.clear();
            return refuse (problem, "the finished file cannot be given a name (" + describeError (error) + ")");
        }
    }

    // Closing before the rename means a write error that close reports stops publishing before the
    // target is replaced.
    const auto closed = ::close (staging);
    staging = -1;

    if (closed != 0)
        return refuse (problem, describeError (errno));

    {
        // The rename and the forget happen with interruptions held off; if the rename fails,
        // stagingPath stays set and the destructor removes the staged file.
        const InterruptCleanup::Deferral deferral;

        if (::rename (stagingPath.c_str(), targetPath.c_str()) != 0)
            return refuse (problem, describeError (errno));

        stagingPath.clear();
        InterruptCleanup::forget (keptSlot);
        keptSlot = -1;
    }

    syncFolderOf (targetPath);
    return true;
}

// Reads the staged bytes back at explicit offsets, 0 up to record.end, in 64 KiB chunks. For
// record.end = 150000 that is 65536, 65536 and 18928 bytes. Each chunk is written fully, short
// writes resuming at done and EINTR retried.
bool StagedOutput::copyStagedInto (int fd, juce::String& why)
{
    std::array<char, 65536> chunk;
    juce::int64 copied = 0;

    while (copied < record.end)
    {
        const auto got = ::pread (staging, chunk.data(), (size_t) juce::jmin ((juce::int64) chunk.size(), record.end - copied), (off_t) copied);

        if (got < 0 && errno == EINTR)
            continue;

        // A read returning 0 before record.end means the staged file is shorter than what was
        // recorded.
        if (got <= 0)
        {
            why = "the staged copy cannot be read back";
            return false;
        }

        for (ssize_t done = 0; done < got;)
        {
            const auto written = ::write (fd, chunk.data() + done, (size_t) (got - done));

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
            {
                // A write that returns 0 is reported as EIO.
                why = describeError (written < 0 ? errno : EIO);
                return false;
            }

            done += written;
        }

        copied += got;
    }

    return true;
}
