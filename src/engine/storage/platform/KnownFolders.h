#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The shell's known folders (SHGetKnownFolderPath), for the *Windows.cpp sources: where
    Windows keeps a user's documents and settings and the programs, wherever a user or an
    administrator moved them. */
namespace vantiro::knownfolders
{
enum class Folder
{
    profile,
    documents,
    roamingAppData,
    programFiles
};

/** None when Windows cannot tell (the folder of a profile that was never made, for one). */
std::optional<juce::File> lookUp (Folder folder);
} // namespace vantiro::knownfolders
