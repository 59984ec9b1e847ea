#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string_view>

/** The few choices a user makes once for every instance, kept per user in a small plain-text
    file of ours ("zoom=150"): $XDG_CONFIG_HOME/Dravon/VantiroQM5217/settings.txt, or the same
    under ~/.config.

    The file is read through the capped reader (a settings file of more than a few KiB, or one
    that is no regular file, is not read at all) and parsed as plain ASCII lines: a line that is
    not "name=value" with a name and a value we know is ignored, so a damaged file gives the
    defaults for what it damaged and nothing worse. It is written whole through the file
    replacer, so a failed write leaves the old file as it was.
*/
namespace vantiro::settings
{
/** The editor's sizes, in per cent of the 325 × 454 design. */
inline constexpr std::array<int, 4> zoomChoices { 100, 125, 150, 200 };
inline constexpr int defaultZoom = 100;

/** The largest settings file that is read. */
inline constexpr std::size_t maximumFileSize = 4096;

struct UserSettings
{
    int zoomPercent = defaultZoom;

    bool operator== (const UserSettings&) const = default;
};

[[nodiscard]] bool isZoomChoice (int percent) noexcept;

/** The settings a file's text holds; what it lacks or gets wrong stays at the default. */
[[nodiscard]] UserSettings parse (std::string_view text) noexcept;

/** The text of a settings file, one "name=value" line per setting. */
[[nodiscard]] juce::String format (const UserSettings& settings);

/** Where this user's settings live, from the environment as the XDG base directories say. */
[[nodiscard]] juce::File defaultFile();

/** The settings in the file: the defaults when it is missing, too large, no regular file or
    unreadable.
*/
[[nodiscard]] UserSettings load (const juce::File& file);

/** Writes the settings, creating the folder when needed. Empty on success, otherwise why not. */
juce::String save (const juce::File& file, const UserSettings& settings);
} // namespace vantiro::settings
