#include "RenderOptions.h"

#include "core/ParameterTable.h"

namespace params = vantiro::parameters;

namespace
{
juce::String validIds()
{
    juce::StringArray ids;
    for (const auto id : params::ids)
        ids.add (juce::String (id.data(), id.size()));
    return ids.joinIntoString (", ");
}

bool isNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789+-.eE") && trimmed.containsAnyOf ("0123456789");
}

juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** "ID=VALUE" or an automation line's "ID" and "value": the parameter index, or an error. */
int parameterIndex (const juce::String& id, juce::String& error)
{
    const auto index = params::indexOf (id.trim().toStdString());

    if (index < 0)
        error = "unknown parameter ID '" + id.trim() + "' (valid: " + validIds() + ")";

    return index;
}

bool readAutomation (const juce::File& file, std::vector<RenderOptions::AutomationEvent>& events, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read the automation file " + file.getFullPathName();
        return false;
    }

    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    int lineNumber = 0;

    for (const auto& line : lines)
    {
        ++lineNumber;
        if (line.trim().isEmpty() || line.trim().startsWithChar ('#'))
            continue;

        const auto fields = juce::StringArray::fromTokens (line, ",", "");
        if (fields.size() != 3 || ! isNumber (fields[0]) || ! isNumber (fields[2]))
        {
            error = file.getFileName() + " line " + juce::String (lineNumber) + ": expected seconds,ID,value";
            return false;
        }

        const auto index = parameterIndex (fields[1], error);
        if (index < 0)
            return false;

        events.push_back ({ fields[0].getDoubleValue(), index, fields[2].getFloatValue() });
    }

    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return true;
}
} // namespace

juce::String renderUsage()
{
    return "usage: vantiro-render [options] INPUT OUTPUT\n"
           "       vantiro-render --demo OUTPUT\n"
           "       vantiro-render [settings] --no-audio --write-preset FILE.dqmp | --write-state FILE\n"
           "\n"
           "INPUT: WAV, AIFF or FLAC, mono or stereo. OUTPUT: WAV, 24-bit (or 32-bit float with --float).\n"
           "Settings, applied in order (later ones override earlier ones):\n"
           "  --set ID=VALUE       a parameter, normalised 0...1 (see --list)\n"
           "  --preset FILE.dqmp   a preset file\n"
           "  --state FILE         a full-state patch document\n"
           "  --program N          the program (0-11) to hear from a state\n"
           "  --channel A|B        the channel to hear\n"
           "Rendering:\n"
           "  --tempo BPM          host tempo for synced rates (default 120)\n"
           "  --block N            host block size (default 512)\n"
           "  --automation FILE    lines 'seconds,ID,value', applied at the next block boundary\n"
           "  --stereo             render mono input through the mono-in/stereo-out layout\n"
           "  --float              write 32-bit float\n"
           "  --write-preset FILE  also write the preset document of the settings used\n"
           "  --write-state FILE   also write the full-state document\n"
           "  --no-audio           only write the documents\n"
           "  --list               print the parameters and the sync divisions\n"
           "  --quiet              no progress bar\n";
}

std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto next = [&] () -> std::optional<juce::String>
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
        else if (argument == "--set")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            const auto id = value->upToFirstOccurrenceOf ("=", false, false);
            const auto number = value->fromFirstOccurrenceOf ("=", false, false);
            const auto index = parameterIndex (id, error);

            if (index < 0)
                return std::nullopt;

            if (! value->containsChar ('=') || ! isNumber (number))
            {
                error = "--set " + *value + ": the value is not a number";
                return std::nullopt;
            }

            options.settings.push_back ({ Kind::parameter, index, number.getFloatValue(), {} });
        }
        else if (argument == "--preset" || argument == "--state")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            options.settings.push_back ({ argument == "--preset" ? Kind::preset : Kind::state, 0, 0.0f, fileArgument (*value) });
        }
        else if (argument == "--program")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            if (! value->containsOnly ("0123456789") || value->isEmpty() || value->getIntValue() > 11)
            {
                error = "--program " + *value + ": a program is a number from 0 to 11";
                return std::nullopt;
            }

            options.settings.push_back ({ Kind::program, value->getIntValue(), 0.0f, {} });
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

            options.settings.push_back ({ Kind::channel, *value == "A" ? 0 : 1, 0.0f, {} });
        }
        else if (argument == "--tempo" || argument == "--block")
        {
            const auto value = next();
            if (! value)
                return std::nullopt;

            if (! isNumber (*value) || value->getDoubleValue() <= 0.0)
            {
                error = argument + " " + *value + ": expected a positive number";
                return std::nullopt;
            }

            if (argument == "--tempo")
                options.tempo = value->getDoubleValue();
            else
                options.blockSize = juce::jlimit (1, 1 << 20, value->getIntValue());
        }
        else if (argument == "--automation")
        {
            const auto value = next();
            if (! value || ! readAutomation (fileArgument (*value), options.automation, error))
                return std::nullopt;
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
            error = "unknown option " + argument;
            return std::nullopt;
        }
        else
        {
            positional.add (argument);
        }
    }

    if (options.help || options.list)
        return options;

    const auto wanted = options.noAudio ? 0 : (options.demo ? 1 : 2);

    if (positional.size() != wanted)
    {
        error = options.noAudio ? "--no-audio takes no INPUT or OUTPUT"
                                : (options.demo ? "--demo takes one OUTPUT" : "expected INPUT and OUTPUT (see --help)");
        return std::nullopt;
    }

    if (options.noAudio && ! options.writePreset && ! options.writeState)
    {
        error = "--no-audio needs --write-preset or --write-state";
        return std::nullopt;
    }

    if (wanted == 2)
        options.input = fileArgument (positional[0]);

    if (wanted >= 1)
        options.output = fileArgument (positional[wanted - 1]);

    return options;
}
