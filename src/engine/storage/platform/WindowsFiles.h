#pragma once

#include "WindowsHandle.h"

#include <juce_core/juce_core.h>

#include <string>

/** What the Windows half of the file code shares (the *Windows.cpp sources only). */
namespace vantiro::presets::windowsfiles
{
/** The Windows error an open returns for a path that leads out of its confined folder. */
inline constexpr unsigned long leadsOutsideError = 17; // ERROR_NOT_SAME_DEVICE, as EXDEV
/** ... and for a link where none may be followed, or a loop of links. */
inline constexpr unsigned long linkRefusedError = 1921; // ERROR_CANT_RESOLVE_FILENAME, as ELOOP

std::wstring wide (const juce::String& text);

/** Where an open file really is ("\\?\C:\..."), every link resolved; empty when unknown. */
std::wstring finalPathOf (void* handle);

/** True when path is the folder itself or lies below it (without regard to case). */
bool isWithin (const std::wstring& path, const std::wstring& folder);

/** True when both name the same place (without regard to case). */
bool isSamePath (const std::wstring& first, const std::wstring& second);

struct RelativeOpen
{
    unsigned long access = 0;
    unsigned long disposition = 1; // FILE_OPEN
    unsigned long options = 0;     // FILE_DIRECTORY_FILE, FILE_OPEN_REPARSE_POINT, ...
    unsigned long attributes = 0;  // for a file that is created
    long* status = nullptr;        // where to leave the NTSTATUS, when the caller needs it
};

/** Opens a name relative to an open folder (NtCreateFile with the folder as its root): the name
    is never resolved from the drive again, so a folder renamed or swapped on the way cannot
    redirect it, and a device name is just a name in the folder. */
WindowsHandle openRelative (void* folder, const std::wstring& name, const RelativeOpen& how);

/** The rights a folder is opened with to be listed and walked through. */
unsigned long folderAccess() noexcept;
} // namespace vantiro::presets::windowsfiles
