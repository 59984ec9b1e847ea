/*
 * Both folders come straight from the shell's known folders: none when Windows cannot name one.
 */
#include "engine/storage/UserFolders.h"

#include "KnownFolders.h"

namespace vantiro::userfolders
{
std::optional<juce::File> home() { return knownfolders::lookUp (knownfolders::Folder::profile); }

std::optional<juce::File> documentsFolder() { return knownfolders::lookUp (knownfolders::Folder::documents); }
} // namespace vantiro::userfolders
