#pragma once

#include "platform/FileSystem.h"
#include "platform/NativeFile.h"

#include <juce_core/juce_core.h>

/** A folder that paths below it cannot leave: the preset folder as the file system sees it.

    The folder itself is opened the usual way (it may well be a link). Everything below it is
    reached from that open folder: links are followed only while they stay inside, and a path
    that leads out ("..", an absolute link, a link to a folder elsewhere) fails to open. Nothing
    is ever checked by path and then opened again, so what a caller checks on the file it gets
    is what it reads or writes.

    Each system resolves paths its own way (platform/ConfinedFolderPosix.cpp with openat2 or a
    walk of openat calls; platform/ConfinedFolderWindows.cpp opening one component at a time
    relative to the handle before it, and checking where each handle really is).
*/
namespace vantiro::presets
{
class ConfinedFolder
{
public:
#if ! defined(_WIN32)
    /** How paths below the folder are resolved: by the kernel where it can confine a lookup
        itself, otherwise one component at a time from a held descriptor, reading each link and
        resolving its target under the same rules. */
    enum class Resolution
    {
        kernelWhenAvailable,
        componentWalk
    };

    explicit ConfinedFolder (const juce::File& folder, Resolution resolution = Resolution::kernelWhenAvailable);

    int descriptor() const noexcept { return root.get(); }
    /** Why the folder could not be opened (an errno), 0 when open. */
    int error() const noexcept { return root.error(); }

    /** Opens a path given as its components below the folder, following links only while they
        stay inside. The flags are open(2)'s (O_RDONLY | O_NONBLOCK, O_PATH, O_DIRECTORY ...);
        O_CREAT is not allowed. The result carries -errno on failure: EXDEV or ELOOP for a path
        that leads out or loops. No components opens the folder itself. */
    FileDescriptor openBeneath (const juce::StringArray& components, int flags) const;
#else
    explicit ConfinedFolder (const juce::File& folder);
#endif

    bool isOpen() const noexcept { return root.isOpen(); }
    NativeHandle handle() const noexcept { return root.get(); }
    /** Why the folder could not be opened; none when open. */
    OpenProblem problem() const noexcept { return problemOf (root); }

    /** Whether a link at the very name opened is followed (while it stays inside) or refused. */
    enum class LinkAtName
    {
        follow,
        refuse
    };

    /** Opens a file below the folder to read its bytes, whatever kind it turns out to be (the
        reader checks the kind on what it gets); a FIFO without a writer never blocks the open. */
    NativeFile openForReading (const juce::StringArray& components, LinkAtName linkAtName = LinkAtName::follow) const;

    /** Opens a folder below the folder (no components: the folder itself) to list it. */
    NativeFile openFolderBeneath (const juce::StringArray& components) const;

    /** What the components lead to, following links while they stay inside: missing for a path
        that leads out, dangles or loops. */
    FileKind kindBeneath (const juce::StringArray& components) const;

    /** Opens the folder the components name for writing into it (readable, for flushing),
        creating what is missing, and following no link at all: whatever is written there lands
        in a real folder inside. A component that is ".", "..", empty or a link fails. */
    NativeFile openFolderForWriting (const juce::StringArray& components) const;

private:
#if ! defined(_WIN32)
    FileDescriptor walkBeneath (const juce::StringArray& components, int flags) const;

    FileDescriptor root;
    Resolution resolution;
#else
    NativeFile openBeneath (const juce::StringArray& components, unsigned long access, unsigned long options, LinkAtName linkAtName = LinkAtName::follow) const;

    NativeFile root;
    juce::String rootPath; // the folder's own final path, which everything opened below must be in
#endif

    JUCE_DECLARE_NON_COPYABLE (ConfinedFolder)
};
} // namespace vantiro::presets
