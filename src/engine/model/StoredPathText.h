#pragma once

#include <juce_core/juce_core.h>

/** What text a stored preset path may hold, and its two spellings.

    Stored paths keep the document form (relative to the preset folder, '\' between folders) so
    that projects and presets move between systems; the native form exists only where the file
    system is touched.

    Stored paths travel inside XML documents. The toolkit's writer turns a control character into
    a character reference such as "&#1;", and XML 1.0 refuses most of those (and the two
    non-characters U+FFFE and U+FFFF): one such character in one path would make a whole saved
    project unreadable. So none of them is ever part of a preset path, whichever way it came in.
*/
namespace vantiro::storedpath
{
constexpr bool isUnstorable (juce::juce_wchar c) noexcept { return c < 0x20 || c == 0x7f || c == 0xfffe || c == 0xffff; }

inline bool holdsUnstorable (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (isUnstorable (*p))
            return true;

    return false;
}

/** The text with every unstorable character replaced by U+FFFD, which shows where it was and
    matches no preset file. */
inline juce::String withUnstorableReplaced (const juce::String& text)
{
    if (! holdsUnstorable (text))
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += juce::String::charToString (isUnstorable (*p) ? (juce::juce_wchar) 0xfffd : *p);

    return result;
}

/** A stored path in the native form, still relative: '\' becomes the platform's separator. */
inline juce::String toNative (const juce::String& storedPath) { return storedPath.replaceCharacter ('\\', juce::File::getSeparatorChar()); }

/** A relative native path in the stored form. */
inline juce::String toStored (const juce::String& nativePath) { return nativePath.replaceCharacter (juce::File::getSeparatorChar(), '\\'); }
} // namespace vantiro::storedpath
