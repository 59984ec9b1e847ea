/*
 * Turns the command-line words into RenderOptions and reads automation text into time-sorted
 * events. Words are read left to right. Settings (parameters, presets, states, program, channel,
 * beat lock) are appended to one list so they can later be applied in that order, while every
 * other option overwrites a field, so the last one given wins. What remains is positional and must
 * number two, one with --demo or none with --no-audio. Numbers go through the strict readers of
 * NumberText, and every refusal returns with error set.
 */
#include "RenderOptions.h"

#include "NumberText.h"
#include "engine/model/ParameterTable.h"

namespace params = vantiro::parameters;
namespace numbers = vantiro::numbers;

namespace
{
// The largest --block accepted: 1048576 frames.
constexpr int largestBlockSize = 1 << 20;

// Every parameter ID, comma-separated, for the unknown-ID message.
juce::String validIds()
{
    juce::StringArray ids;
    for (const auto id : params::ids)
        ids.add (juce::String (id.data(), id.size()));
    return ids.joinIntoString (", ");
}

// Relative paths are taken from the working directory; getChildFile keeps an absolute path as it
// is.
juce::File fileArgument (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

/** "ID=VALUE" or an automation line's "ID" and "value": the parameter index, or an error. */
int parameterIndex (const juce::String& id, juce::String& error)
{
    // The ID is trimmed, so spaces around it do not matter. A negative index means unknown, and
    // error then lists every valid ID.
    const auto index = params::indexOf (id.trim().toStdString());

    if (index < 0)
        error = "unknown parameter ID '" + id.trim() + "' (valid: " + validIds() + ")";

    return index;
}
} // namespace

// Blank lines and lines starting with '#' are skipped; every other line must hold exactly three
// comma-separated fields. Line numbers in messages count every line from 1, skipped ones included.
// On an error it returns false, and events keeps what the earlier lines added.
bool parseAutomation (const juce::String& text, const juce::String& fileName, std::vector<RenderOptions::AutomationEvent>& events, juce::String& error)
{
    juce::StringArray lines;
    lines.addLines (text);
    int lineNumber = 0;

    for (const auto& line : lines)
    {
        ++lineNumber;
        if (line.trim().isEmpty() || line.trim().startsWithChar ('#'))
            continue;

        // Spaces around the commas are a spreadsheet's habit, not part of the numbers.
        const auto fields = juce::StringArray::fromTokens (line, ",", "");
        // fields[0] is read only when there are exactly three fields. With fewer, fields[2] is the
        // empty string StringArray returns out of range, so "1.0,X" fails the same check.
        const auto seconds = fields.size() == 3 ? numbers::parseDecimal (fields[0].trim()) : std::nullopt;
        const auto valueText = fields[2].trim();

        if (! seconds || ! numbers::parseDecimal (valueText))
        {
            error = fileName + " line " + juce::String (lineNumber) + ": expected seconds,ID,value";
            return false;
        }

        // Taken out once: GCC for Windows cannot tell that the check above leaves it set.
        const auto at = seconds.value_or (0.0);

        // The ID tempo is not a parameter: its value is BPM within the tempo range, and it is
        // stored under tempoChange, which automationFor passes to the renderer.
        if (fields[1].trim() == "tempo")
        {
            const auto tempo = numbers::parseDecimalWithin (valueText, RenderOptions::slowestTempo, RenderOptions::fastestTempo);

            if (! tempo)
            {
                error = fileName + " line " + juce::String (lineNumber) + ": a tempo is a positive number of BPM, from 1 to 999";
                return false;
            }

            events.push_back ({ at, RenderOptions::tempoChange, *tempo });
            continue;
        }

        // error is filled by parameterIndex with the unknown ID and the valid list; no line number
        // is added to it.
        const auto index = parameterIndex (fields[1], error);
        if (index < 0)
            return false;

        // Checked as a float in 0...1, the type it is stored in: "1.5" and "-0.1" are refused.
        const auto value = numbers::parseDecimalWithin (valueText, 0.0f, 1.0f);

        if (! value)
        {
            error = fileName + " line " + juce::String (lineNumber) + ": a value lies in 0...1";
            return false;
        }

        events.push_back ({ at, index, *value });
    }

    // Sorted by time only. stable_sort keeps lines with equal seconds in file order, so of two
    // lines at 2.0 the later one is applied last. Each file's call sorts the whole list, the
    // events of earlier files included.
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return true;
}

// The INPUT line differs on Windows, where FLAC is not read.
juce::String renderUsage()
{
    return "usage: vantiro-render [options] INPUT OUTPUT\n"
           "       vantiro-render --demo OUTPUT\n"
           "       vantiro-render [settings] --no-audio --write-preset FILE.dqmp | --write-state FILE\n"
           "\n"
#if JUCE_WINDOWS
           "INPUT: WAV or AIFF (this Windows build reads no FLAC), mono or stereo. OUTPUT: WAV, 24-bit\n"
           "(or 32-bit float with --float).\n"
#else
           "INPUT: WAV, AIFF or FLAC, mono or stereo. OUTPUT: WAV, 24-bit (or 32-bit float with --float).\n"
#endif
           "Settings, applied in order (later ones override earlier ones):\n"
           "  --set ID=VALUE       a parameter, normalised 0...1 (see --list)\n"
           "  --preset FILE.dqmp   a preset file\n"
           "  --state FILE         a full-state patch document\n"
           "  --program N          the program (0-11) to hear from a state\n"
           "  --channel A|B        the channel to hear\n"
           "  --beat-lock          lock a synced LFO to the song position (also kept in a state)\n"
           "Rendering:\n"
           "  --tempo BPM          host tempo for synced rates, 1 to 999 (default 120)\n"
           "  --start-beat B       song position of the input's first sample, in quarter notes\n"
           "                       (default 0; the transport plays from there at the tempo)\n"
           "  --block N            host block size (default 512)\n"
           "  --automation FILE    lines 'seconds,ID,value', applied at the next block boundary;\n"
           "                       the ID 'tempo' changes the tempo (value in BPM)\n"
           "  --stereo             render mono input through the mono-in/stereo-out layout\n"
           "  --float              write 32-bit float\n"
           "  --write-preset FILE  also write the preset document of the settings used\n"
           "  --write-state FILE   also write the full-state document\n"
           "  --no-audio           only write the documents\n"
           "  --list               print the parameters and the sync divisions\n"
           "  --quiet              no progress bar\n"
           "\n"
           "Numbers: --block and --program take digits only; values, seconds and BPM are plain\n"
           "decimals (0.5, -2, .25): no exponent, no spaces, no nan or inf. Values lie in 0...1 and\n"
           "tempi in 1...999 BPM; anything outside is refused.\n"
           "Inputs may be pipes or FIFOs with a writer, such as --state <(cat state.xml). Presets,\n"
           "states and automation files are read up to 1 MiB, piped audio up to 256 MiB.\n"
           "Audio is refused before anything is rendered when its header promises more frames than\n"
           "the file holds, or when a WAV, RF64 or AIFF chunk claims more bytes than remain (chunks\n"
           "other than the format and the audio, such as LIST, bext or cue, are skipped unread).\n"
           "A FLAC file is decoded whole first: it is refused when it does not say how many frames\n"
           "it holds, promises more than its size can hold or more than 4294967295, does not decode\n"
           "without an error, ends early, or does not match its MD5 signature.\n"
           "Outputs (OUTPUT, --write-preset, --write-state) are written only after the render has\n"
           "succeeded, each to an unnamed file in its folder that then replaces it; a symbolic link\n"
           "stays and its target is replaced. /dev/null, a FIFO or a terminal is written into, never\n"
           "replaced. An output is never one of the inputs. On any failure the exit status is 2 and\n"
           "no output is changed; a write past a full disk or a file-size limit is such a failure.\n"
           "Interrupted by SIGINT or SIGTERM, the tool removes what it staged and dies of the signal.\n";
}

// Every word is parsed before the combination is checked, so --help or --list anywhere returns the
// options without INPUT or OUTPUT; an error in an option still returns first.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Takes the word after an option and moves i past it, so that word is not read again as
        // positional; at the end of the list it sets error and gives nothing.
        const auto next = [&]() -> std::optional<juce::String>
        {
            if (i + 1 < arguments.size())
                return arguments[++i];

            error = argument + " needs a value";
            return std::nullopt;
        };

        using Kind = RenderOptions::Setting::Kind;

        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--demo")
            options.demo = true;
        else if (argument == "--no-audio")
            options.noAudio = true;
        else if (argument == "--float")
            options.floatOutput = true;
        else if (argument == "--stereo")
            options.monoToStereo = true;
        else if (argument == "--quiet")
            options.quiet = true;
        else if (argument == "--list")
            options.list = true;
        else if (argument == "--beat-lock")
            options.settings.push_back ({ Kind::beatLock, 0, 0.0f, {} });
        else if (argument == "--set")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // "ID=0.5" splits at the first '='; with no '=' the number text is empty.
            const auto id = value->upToFirstOccurrenceOf ("=", false, false);
            const auto number = value->fromFirstOccurrenceOf ("=", false, false);
            const auto index = parameterIndex (id, error);

            if (index < 0)
                return std::nullopt;

            // Both results are needed to tell the two messages apart: "--set X=2" is a number
            // outside 0...1, while "--set X=abc" or a missing '=' is not a number.
            const auto isNumber = value->containsChar ('=') && numbers::parseDecimal (number);
            const auto parsed = numbers::parseDecimalWithin (number, 0.0f, 1.0f);

            if (! isNumber || ! parsed)
            {
                error = "--set " + *value + (isNumber ? ": the value lies outside 0...1" : ": the value is not a number");
                return std::nullopt;
            }

            options.settings.push_back ({ Kind::parameter, index, *parsed, {} });
        }
        else if (argument == "--preset" || argument == "--state")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // Only the path is stored here; readInputs reads the file later, in this setting's
            // turn in the list.
            options.settings.push_back ({ argument == "--preset" ? Kind::preset : Kind::state, 0, 0.0f, fileArgument (*value) });
        }
        else if (argument == "--program")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // Programs are 0 to 11: "12" and "+1" are refused, while "01" is read as 1.
            const auto program = numbers::parseWholeNumber (*value, 0, 11);

            if (! program)
            {
                error = "--program " + *value + ": a program is a number from 0 to 11";
                return std::nullopt;
            }

            options.settings.push_back ({ Kind::program, *program, 0.0f, {} });
        }
        else if (argument == "--channel")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            if (*value != "A" && *value != "B")
            {
                error = "--channel " + *value + ": the channel is A or B";
                return std::nullopt;
            }

            // A becomes index 0 and B index 1; lower-case letters are refused.
            options.settings.push_back ({ Kind::channel, *value == "A" ? 0 : 1, 0.0f, {} });
        }
        else if (argument == "--tempo")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // Checked as a float too: the plug-in may keep a tempo in one.
            const auto tempo = numbers::parseDecimalWithin (*value, (double) RenderOptions::slowestTempo, (double) RenderOptions::fastestTempo);

            if (! tempo || ! numbers::parseDecimalWithin (*value, RenderOptions::slowestTempo, RenderOptions::fastestTempo))
            {
                error = argument + " " + *value + ": expected a positive number of BPM, from 1 to 999";
                return std::nullopt;
            }

            // Only the last --tempo counts as the starting tempo; automation may change it during
            // the render.
            options.tempo = *tempo;
        }
        else if (argument == "--start-beat")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // Any plain decimal is accepted, negative values included.
            const auto beat = numbers::parseDecimal (*value);

            if (! beat)
            {
                error = argument + " " + *value + ": expected a number of quarter notes";
                return std::nullopt;
            }

            options.startBeat = *beat;
        }
        else if (argument == "--block")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // From 1 to 1048576: "0" and "512 " are refused.
            const auto blockSize = numbers::parseWholeNumber (*value, 1, largestBlockSize);

            if (! blockSize)
            {
                error = argument + " " + *value + ": expected a whole number from 1 to " + juce::String (largestBlockSize);
                return std::nullopt;
            }

            options.blockSize = *blockSize;
        }
        else if (argument == "--automation")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            // Each --automation adds one file; the files are read in the order given, and their
            // events are merged by time.
            options.automationFiles.push_back (fileArgument (*value));
        }
        else if (argument == "--write-preset" || argument == "--write-state")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            (argument == "--write-preset" ? options.writePreset : options.writeState) = fileArgument (*value);
        }
        else if (argument.startsWith ("-") && argument.length() > 1)
        {
            // Any other word starting with '-' is an unknown option, but "-" alone falls through
            // to the positional words.
            error = "unknown option " + argument;
            return std::nullopt;
        }
        else
        {
            positional.add (argument);
        }
    }

    // --help and --list skip the positional checks.
    if (options.help || options.list)
        return options;

    // --no-audio takes precedence over --demo when both are given: no positional word is expected.
    const auto wanted = options.noAudio ? 0 : (options.demo ? 1 : 2);

    if (positional.size() != wanted)
    {
        error = options.noAudio ? "--no-audio takes no INPUT or OUTPUT" : (options.demo ? "--demo takes one OUTPUT" : "expected INPUT and OUTPUT (see --help)");
        return std::nullopt;
    }

    // --no-audio with neither document would write nothing, so it is refused.
    if (options.noAudio && ! options.writePreset && ! options.writeState)
    {
        error = "--no-audio needs --write-preset or --write-state";
        return std::nullopt;
    }

    if (wanted == 2)
        options.input = fileArgument (positional[0]);

    // OUTPUT is the last positional word: the only one with --demo, the second otherwise.
    if (wanted >= 1)
        options.output = fileArgument (positional[wanted - 1]);

    return options;
}
