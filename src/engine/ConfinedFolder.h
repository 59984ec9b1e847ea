#pragma once

#include "FileDescriptor.h"

#include <juce_core/juce_core.h>

/** A folder that paths below it cannot leave: the preset folder as the file system sees it.

    The folder itself is opened the usual way (it may well be a link). Everything below it is
    reached from that open descriptor: links are followed only while they stay inside, and a
    path that leads out ("..", an absolute link, a link to a folder elsewhere) fails to open.
    Nothing is ever checked by path and then opened again, so what a caller checks on the
    descriptor it gets is what it reads or writes.
*/
namespace vantiro::presets
{
class ConfinedFolder
{
public:
    /** How paths below the folder are resolved: by the kernel where it can confine a lookup
        itself, otherwise one component at a time from a held descriptor, reading each link and
        resolving its target under the same rules. */
    enum class Resolution
    {
        kernelWhenAvailable,
        componentWalk
    };

    explicit ConfinedFolder (const juce::File& folder, Resolution resolution = Resolution::kernelWhenAvailable);

    bool isOpen() const noexcept { return root.isOpen(); }
    int descriptor() const noexcept { return root.get(); }
    /** Why the folder could not be opened (an errno), 0 when open. */
    int error() const noexcept { return root.error(); }

    /** Opens a path given as its components below the folder, following links only while they
        stay inside. The flags are open(2)'s (O_RDONLY | O_NONBLOCK, O_PATH, O_DIRECTORY ...);
        O_CREAT is not allowed. The result carries -errno on failure: EXDEV or ELOOP for a path
        that leads out or loops. No components opens the folder itself. */
    FileDescriptor openBeneath (const juce::StringArray& components, int flags) const;

    /** Opens the folder the components name for writing into it (readable, for fsync), creating
        what is missing, and following no link at all: whatever is written there lands in a real
        folder inside. A component that is ".", "..", empty or a link fails. */
    FileDescriptor openFolderForWriting (const juce::StringArray& components) const;

private:
    FileDescriptor walkBeneath (const juce::StringArray& components, int flags) const;

    FileDescriptor root;
    Resolution resolution;

    JUCE_DECLARE_NON_COPYABLE (ConfinedFolder)
};
} // namespace vantiro::presets
