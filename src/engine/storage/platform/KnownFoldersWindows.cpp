/*
 * Maps each Folder to its shell folder id and asks SHGetKnownFolderPath for the current user's
 * path. A failed lookup and an answer that is not a full path both become none.
 */
#include "KnownFolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace vantiro::knownfolders
{
namespace
{
const KNOWNFOLDERID& idOf (Folder folder) noexcept
{
    switch (folder)
    {
        case Folder::profile: return FOLDERID_Profile;
        case Folder::documents: return FOLDERID_Documents;
        case Folder::roamingAppData: return FOLDERID_RoamingAppData;
        // programFiles falls through to the return after the switch, so every value, even one
        // outside the enum, yields a folder id.
        case Folder::programFiles: break;
    }

    return FOLDERID_ProgramFiles;
}
} // namespace

std::optional<juce::File> lookUp (Folder folder)
{
    PWSTR path = nullptr;
    const auto found = ::SHGetKnownFolderPath (idOf (folder), KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path != nullptr;
    // The text is copied before the shell's buffer is freed, and the buffer is freed on every
    // path, including a null one.
    const auto text = found ? juce::String (path) : juce::String();
    ::CoTaskMemFree (path);

    // The empty text of a failed lookup is not an absolute path, so a failure also ends here as
    // none.
    if (! juce::File::isAbsolutePath (text))
        return std::nullopt;

    return juce::File (text);
}
} // namespace vantiro::knownfolders
