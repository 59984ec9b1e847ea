#include "engine/storage/ConfinedFolder.h"

#include "WindowsFiles.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace vantiro::presets
{
using namespace windowsfiles;

namespace
{
bool isPlainName (const juce::String& name) noexcept { return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\"); }

/** Opens a folder by its full path the usual way: the preset folder may itself be a link (under
    Wine, Documents always is one). */
WindowsHandle openRootFolder (const juce::File& folder)
{
    const auto handle = ::CreateFileW (wide (folder.getFullPathName()).c_str(), folderAccess(), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return WindowsHandle::failed (::GetLastError());

    WindowsHandle opened (handle);

    if (kindOf (opened) != FileKind::folder)
        return WindowsHandle::failed (ERROR_DIRECTORY);

    return opened;
}
} // namespace

ConfinedFolder::ConfinedFolder (const juce::File& folder)
    : root (openRootFolder (folder))
{
    if (root.isOpen())
        rootPath = juce::String (finalPathOf (root.get()).c_str());

    // A folder whose real place cannot be told cannot confine anything.
    if (rootPath.isEmpty())
        root = WindowsHandle::failed (ERROR_PATH_NOT_FOUND);
}

NativeFile ConfinedFolder::openBeneath (const juce::StringArray& components, unsigned long access, unsigned long options, LinkAtName linkAtName) const
{
    if (! isOpen())
        return WindowsHandle::failed (ERROR_INVALID_HANDLE);

    for (const auto& component : components)
        if (component.isEmpty() || component.containsAnyOf ("/\\"))
            return WindowsHandle::failed (ERROR_INVALID_NAME);

    const auto confinedTo = wide (rootPath);
    std::vector<WindowsHandle> folders; // the chain below the root; empty at the root itself
    const auto current = [&] { return folders.empty() ? root.get() : folders.back().get(); };

    for (int i = 0; i < components.size(); ++i)
    {
        const auto& name = components[i];
        const auto isLast = i == components.size() - 1;

        if (name == ".." && folders.empty())
            return WindowsHandle::failed (leadsOutsideError);

        if (name == "..")
            folders.pop_back();

        if ((name == "." || name == "..") && ! isLast)
            continue;

        // "." or ".." at the end: the folder reached, opened afresh with the rights asked for.
        const auto isFolderItself = name == "." || name == "..";
        const auto refuseLink = isLast && linkAtName == LinkAtName::refuse ? FILE_OPEN_REPARSE_POINT : 0;
        auto opened = openRelative (current(), isFolderItself ? std::wstring() : wide (name),
                                    { isLast ? access : folderAccess(), FILE_OPEN, (isLast ? options : FILE_DIRECTORY_FILE) | refuseLink });

        if (! opened.isOpen())
            return opened;

        // Links are followed by the system; where the handle really is decides whether it counts.
        const auto openedPath = finalPathOf (opened.get());

        if (! isWithin (openedPath, confinedTo))
            return WindowsHandle::failed (leadsOutsideError);

        // A name that must not be a link is where its folder says it is (Wine follows even a
        // link that was to be opened as itself).
        if (isLast && ! isFolderItself && linkAtName == LinkAtName::refuse)
        {
            const auto folderPath = finalPathOf (current());
            const auto expected = folderPath + (folderPath.empty() || folderPath.back() == L'\\' ? L"" : L"\\") + wide (name);

            if (kindOf (opened) == FileKind::other || ! isSamePath (openedPath, expected))
                return WindowsHandle::failed (linkRefusedError);
        }

        if (isLast)
            return opened;

        folders.push_back (std::move (opened));
    }

    auto itself = openRelative (current(), {}, { access, FILE_OPEN, options });

    if (itself.isOpen() && ! isWithin (finalPathOf (itself.get()), confinedTo))
        return WindowsHandle::failed (leadsOutsideError);

    return itself;
}

NativeFile ConfinedFolder::openForReading (const juce::StringArray& components, LinkAtName linkAtName) const
{
    return openBeneath (components, FILE_READ_DATA | FILE_READ_ATTRIBUTES, 0, linkAtName);
}

NativeFile ConfinedFolder::openFolderBeneath (const juce::StringArray& components) const
{
    return openBeneath (components, folderAccess(), FILE_DIRECTORY_FILE);
}

FileKind ConfinedFolder::kindBeneath (const juce::StringArray& components) const { return kindOf (openBeneath (components, FILE_READ_ATTRIBUTES, 0)); }

NativeFile ConfinedFolder::openFolderForWriting (const juce::StringArray& components) const
{
    if (! isOpen())
        return WindowsHandle::failed (ERROR_INVALID_HANDLE);

    auto folder = openRelative (root.get(), {}, { folderAccess(), FILE_OPEN, FILE_DIRECTORY_FILE });
    auto folderPath = wide (rootPath);

    for (const auto& component : components)
    {
        if (! isPlainName (component))
            return WindowsHandle::failed (ERROR_INVALID_NAME);

        if (! folder.isOpen())
            return folder;

        const auto name = wide (component);
        auto next = openRelative (folder.get(), name, { folderAccess(), FILE_OPEN_IF, FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT });

        if (! next.isOpen())
            return next;

        // A reparse point, or a folder that is not where its name is (a link the system followed
        // anyway, as Wine does): nothing is written through either.
        const auto nextPath = finalPathOf (next.get());
        const auto expected = folderPath + (folderPath.back() == L'\\' ? L"" : L"\\") + name;

        if (kindOf (next) != FileKind::folder || ! isSamePath (nextPath, expected))
            return WindowsHandle::failed (linkRefusedError);

        folder = std::move (next);
        folderPath = nextPath;
    }

    return folder;
}
} // namespace vantiro::presets
