#pragma once

#include "platform/NativeFile.h"

#include <juce_core/juce_core.h>

#include <cstddef>

/** Replaces one file in an open folder so that a failure at any point leaves the old file as it
    was and nothing else behind.

    The new bytes go to a hidden temporary file beside the target, created exclusively (never
    through a link) under a name that no preset wildcard matches, so a crash cannot leave
    something that looks like a preset. Every write and the final size are checked, the file is
    flushed to the disk, renamed over the target, and the folder flushed in turn. A target that
    exists keeps its permission bits; one that is read-only, a link or no regular file is
    refused rather than replaced.

    Each system does this in its own source (platform/FileReplacerPosix.cpp, ...Windows.cpp).
*/
namespace vantiro::presets
{
/** Returns an empty string on success, otherwise the problem in words for the user. */
juce::String replaceFile (NativeHandle folder, const juce::String& name, const void* data, std::size_t size);

/** What became of a file that was to be added without replacing anything. */
struct NewFile
{
    enum class Result
    {
        written,   // the file is there, complete and flushed
        nameTaken, // something of that name (a file, a link, a folder) was there and is untouched
        failed     // nothing was written; problem says why
    };

    Result result = Result::failed;
    juce::String problem;
};

/** Adds a file to an open folder the way replaceFile writes one, except that whatever already
    has the name, even a dangling link, is left as it is: the complete file appears under its
    name in one step or not at all, also when another process adds the same name meanwhile. */
NewFile writeNewFile (NativeHandle folder, const juce::String& name, const void* data, std::size_t size);

/** The hidden temporary name used for a target: ".Name.dqmp.tmp-" and six random characters. */
juce::String temporaryNameFor (const juce::String& name, juce::Random& random);
} // namespace vantiro::presets
