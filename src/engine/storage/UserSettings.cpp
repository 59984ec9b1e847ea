/*
 * Loads and saves the per-user settings file as plain "name=value" text. load reads it through
 * readCapped, keeping only regular files within maximumFileSize, then hands the bytes to parse.
 * parse splits the text into lines and passes each name and value to apply, which only knows
 * "zoom" and only takes one of zoomChoices. save turns the settings into text with format, makes
 * sure the parent folder exists, and writes through replaceFile inside a ConfinedFolder opened on
 * that folder.
 */
#include "UserSettings.h"

#include "CappedFileReader.h"
#include "ConfinedFolder.h"
#include "FileReplacer.h"
#include "PresetLocations.h"

#include <algorithm>
#include <charconv>

namespace vantiro::settings
{
namespace
{
constexpr std::string_view zoomName = "zoom";

// Strips spaces, tabs and '\r', so a file with CRLF line ends reads the same as one with LF.
std::string_view trimmed (std::string_view text) noexcept
{
    const auto isBlank = [] (char c) { return c == ' ' || c == '\t' || c == '\r'; };

    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);

    return text;
}

/** A whole number written in plain digits and nothing else. */
bool readNumber (std::string_view text, int& number) noexcept
{
    // The digits-only check turns away "+150", "-5", "1.5" and "". Six digits keep the value
    // within int, so from_chars cannot overflow here.
    if (text.empty() || text.size() > 6 || ! std::all_of (text.begin(), text.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return false;

    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

void apply (std::string_view name, std::string_view value, UserSettings& settings) noexcept
{
    // "zoom=130" is not one of zoomChoices, so the setting stays at 100. When several valid zoom
    // lines appear, the last one wins.
    if (int percent = 0; name == zoomName && readNumber (value, percent) && isZoomChoice (percent))
        settings.zoomPercent = percent;
}
} // namespace

bool isZoomChoice (int percent) noexcept { return std::find (zoomChoices.begin(), zoomChoices.end(), percent) != zoomChoices.end(); }

UserSettings parse (std::string_view text) noexcept
{
    UserSettings settings;

    while (! text.empty())
    {
        // For a last line with no '\n', end is npos: substr takes the rest and remove_prefix
        // empties the text, which ends the loop.
        const auto end = text.find ('\n');
        const auto line = trimmed (text.substr (0, end));
        text.remove_prefix (end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == '#')
            continue;

        // Only the first '=' splits the line, so "zoom==150" gives the value "=150", which
        // readNumber refuses. A line with no '=' is skipped.
        if (const auto equals = line.find ('='); equals != std::string_view::npos)
            apply (trimmed (line.substr (0, equals)), trimmed (line.substr (equals + 1)), settings);
    }

    return settings;
}

juce::String format (const UserSettings& settings)
{
    // parse skips the leading '#' line, so the text this returns parses back to equal settings.
    return "# Vantiro QM5217: settings of this user, for every instance.\n" + juce::String (zoomName.data(), zoomName.size()) + "=" +
           juce::String (settings.zoomPercent) + "\n";
}

juce::File defaultFile() { return settingsFile ("settings.txt"); }

UserSettings load (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    const auto read = io::readCapped (file, maximumFileSize, io::FileKinds::regularOnly);

    if (! read.ok())
        return {};

    return parse ({ static_cast<const char*> (read.bytes.getData()), read.bytes.getSize() });
}

juce::String save (const juce::File& file, const UserSettings& settings)
{
    // An empty File is refused with missingHomeProblem's text before any folder is touched.
    if (file == juce::File())
        return missingHomeProblem();

    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory())
        return "The folder \"" + folder.getFullPathName() + "\" could not be created.";

    const presets::ConfinedFolder confined (folder);

    if (! confined.isOpen())
        return "The folder \"" + folder.getFullPathName() + "\" could not be opened.";

    const auto text = format (settings);
    // replaceFile gets the opened folder handle and the bare file name, not the full path. Its
    // result is save's result: empty on success.
    return presets::replaceFile (confined.handle(), file.getFileName(), text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace vantiro::settings
