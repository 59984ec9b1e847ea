/*
 * Finds the home folder from HOME, or from the account database when HOME is unset. The documents
 * folder comes from the XDG_DOCUMENTS_DIR line of user-dirs.dirs, with ~/Documents as the
 * fallback. documentsFolder caches its answer together with the home it was computed for and
 * computes it again whenever home() changes.
 */
#include "engine/storage/UserFolders.h"

#include "engine/storage/CappedFileReader.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace vantiro::userfolders
{
namespace
{
constexpr auto documentsKey = "XDG_DOCUMENTS_DIR";

juce::File accountHome()
{
    if (const auto* account = ::getpwuid (::getuid()); account != nullptr && account->pw_dir != nullptr)
        return juce::File (juce::CharPointer_UTF8 (account->pw_dir));

    return {};
}

juce::String readUserDirs (const juce::File& home)
{
    // The read is capped in size and only a regular file is read. A read that fails or is refused
    // yields empty text, and so the ~/Documents fallback.
    const auto read = io::readCapped (home.getChildFile (".config/user-dirs.dirs"), maximumUserDirsBytes, io::FileKinds::regularOnly);
    return read.ok() ? juce::String::createStringFromData (read.bytes.getData(), (int) read.bytes.getSize()) : juce::String();
}
} // namespace

std::optional<juce::File> home()
{
    const auto* value = std::getenv ("HOME");

    // Only an unset HOME falls back to the account database. A HOME that is set but empty or
    // relative gives none.
    if (value == nullptr)
    {
        auto account = accountHome();
        return account == juce::File() ? std::nullopt : std::optional<juce::File> (account);
    }

    const auto path = juce::String (juce::CharPointer_UTF8 (value));

    if (! path.startsWithChar ('/'))
        return std::nullopt;

    return juce::File (path);
}

juce::File documentsFolderFrom (const juce::File& home, const juce::String& userDirsText)
{
    juce::StringArray lines;
    lines.addLines (userDirsText);

    // The toolkit's own reading, line by line, so that the same file gives the same folder.
    for (const auto& entry : lines)
    {
        const auto line = entry.trimStart();

        if (! line.startsWith (documentsKey))
            continue;

        // With home /home/u, the line XDG_DOCUMENTS_DIR="$HOME/Docs" yields /home/u/Docs. Unless
        // that is an existing folder, the following lines are tried.
        const juce::File folder (line.replace ("$HOME", home.getFullPathName()).fromFirstOccurrenceOf ("=", false, false).trim().unquoted());

        if (folder.isDirectory())
            return folder;
    }

    return home.getChildFile ("Documents");
}

juce::File lookUpDocumentsFolder (const juce::File& home) { return documentsFolderFrom (home, readUserDirs (home)); }

std::optional<juce::File> documentsFolder()
{
    struct Cache
    {
        std::mutex lock;
        bool filled = false;
        std::optional<juce::File> home, documents;
    };
    static Cache cache;

    // home() is read before the lock is taken. Comparing it with the cached home makes a changed
    // HOME take effect on the very next call.
    const auto currentHome = home();
    const std::scoped_lock hold (cache.lock);

    if (! cache.filled || cache.home != currentHome)
    {
        cache.home = currentHome;
        // A missing home is cached as none with filled set, so it is not looked up again until
        // home() changes.
        cache.documents = currentHome.has_value() ? std::optional<juce::File> (lookUpDocumentsFolder (*currentHome)) : std::nullopt;
        cache.filled = true;
    }

    return cache.documents;
}
} // namespace vantiro::userfolders
