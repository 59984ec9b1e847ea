#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** What the command line asks for. Settings are applied in the order given, so later ones
    override earlier ones. */
struct RenderOptions
{
    struct Setting
    {
        enum class Kind
        {
            parameter,
            preset,
            state,
            program,
            channel,
            beatLock
        };

        Kind kind;
        int index = 0;      // parameter index, program or channel
        float value = 0.0f; // parameter value
        juce::File file;    // preset or state
    };

    struct AutomationEvent
    {
        double seconds;
        int index; // a parameter, or tempoChange
        float value;
    };

    /** The automation "ID" of a tempo change, whose value is in BPM. */
    static constexpr int tempoChange = -1;

    /** The tempi a render takes, in BPM: what a host's tempo field holds. */
    static constexpr float slowestTempo = 1.0f, fastestTempo = 999.0f;

    juce::File input, output;
    bool demo = false;
    bool noAudio = false;
    bool floatOutput = false;
    bool monoToStereo = false;
    bool quiet = false;
    bool list = false;
    bool help = false;
    double tempo = 120.0;
    double startBeat = 0.0; // the song position of the input's first sample, in quarter notes
    int blockSize = 512;
    std::vector<Setting> settings;
    std::vector<juce::File> automationFiles; // read by the job, like every other input file
    std::optional<juce::File> writePreset, writeState;
};

/** Parses the arguments (without the program name); on a mistake returns nothing and sets
    error to a one-line message for the user. */
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error);

/** Reads an automation file's text (lines "seconds,ID,value"); on a mistake returns false and
    sets error to a one-line message naming the line. */
bool parseAutomation (const juce::String& text, const juce::String& fileName, std::vector<RenderOptions::AutomationEvent>& events, juce::String& error);

/** The usage text. */
juce::String renderUsage();
