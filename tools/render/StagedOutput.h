#pragma once

#include "DescriptorOutputStream.h"
#include "FileIdentity.h"
#include "engine/storage/platform/NativeFile.h"

#include <juce_core/juce_core.h>

#if ! defined(_WIN32)
 #include <sys/stat.h>
#endif

#include <memory>
#include <optional>
#include <string>

/** One file the tool writes, staged so that a failure leaves nothing behind.

    A regular output (or the regular file a symbolic link leads to) is written to an unnamed
    file in its folder (O_TMPFILE; a hidden temporary name where the file system has no unnamed
    files), flushed to the disk, checked, and only by publish() given a hidden name and renamed
    over it: the link itself, the file's permissions and every other name stay as they were.
    A name on the disk is kept with InterruptCleanup until it is renamed, so SIGINT and SIGTERM
    leave nothing behind either. An output that
    is not a regular file (/dev/null, a FIFO, a terminal) is written into as it is, never
    replaced; what goes there is staged in a nameless temporary file first, so it too receives
    nothing when the render fails. Disk devices and folders are refused. The staging file is
    removed whenever publish() is not reached.

    On Windows (platform/StagedOutputWindows.cpp) the staging file is hidden and marked for
    deletion on close until it is published (moved over the target with MoveFileExW), so an
    ending process takes it along; the console-control handler of InterruptCleanup removes it in
    the moment between. NUL, a console or a pipe is written in place as above.
*/
class StagedOutput
{
public:
    ~StagedOutput();

    /** Null with problem set (words for the user) when the path cannot be written. */
    static std::unique_ptr<StagedOutput> prepare (const juce::File& requested, juce::String& problem);

    /** The file already there that would be replaced or written into. */
    const std::optional<FileIdentity>& existingFile() const noexcept { return existing; }
    /** The path that is replaced: links and folder links resolved. */
    const std::string& target() const noexcept { return targetPath; }
    bool isRegular() const noexcept { return regular; }
    const juce::File& requested() const noexcept { return requestedFile; }

    /** A stream into the staging file (any number, one after another). */
    std::unique_ptr<juce::OutputStream> createStream();

    /** Why a write into the staging file failed, for the user. */
    juce::String describeFailure() const;

    /** After all is written: flushes and checks what was staged. */
    bool finish (juce::String& problem);

    /** Replaces the target with what was staged, or writes it into the device or FIFO. */
    bool publish (juce::String& problem);

private:
    explicit StagedOutput (const juce::File& requested);

#if ! defined(_WIN32)
    bool openInPlace (const struct stat& info, juce::String& why);
    bool stageBesideTarget (mode_t mode, juce::String& why);
#else
    bool openInPlace (void* opened, juce::String& why);
    bool stageBesideTarget (juce::String& why);
#endif
    bool stageReplacement (juce::String& why);
    bool stageNameless (juce::String& why);
    bool copyStagedInto (vantiro::presets::NativeHandle fd, juce::String& why);
    juce::String cannotWrite (const juce::String& why) const;
    bool refuse (juce::String& problem, const juce::String& why) const; // false, problem set

    juce::File requestedFile;
    std::string targetPath, stagingPath; // stagingPath is empty once published, or while unnamed
    int keptSlot = -1;                   // stagingPath's slot in InterruptCleanup
    bool regular = true;
#if ! defined(_WIN32)
    int staging = -1, destination = -1;
#else
    void *staging = nullptr, *destination = nullptr;
    std::wstring stagingName; // the hidden staging file's, while it is to go on close
#endif
    std::optional<FileIdentity> existing;
    DescriptorOutputStream::Record record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StagedOutput)
};
