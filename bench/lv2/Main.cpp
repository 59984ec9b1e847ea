/*
 * Builds one table of run-call costs for our LV2 build, a memory-copy floor, known and
 * name-matched LV2 peers and two LADSPA peers. Options come from the command line, then a
 * PluginWorld is set up so that our bundle is the copy it holds, and each candidate becomes a Row.
 * A Row holds one BenchSubject per block size, made through an InstanceFactory by makeInstances
 * and pluginRow. All rows are then timed in interleaved rounds, reduced to medians and printed by
 * printTable, which divides each peer's figures by those of an ours row processing the same number
 * of channels.
 */
#include "BenchSubject.h"
#include "HostedPlugin.h"
#if VANTIRO_LV2_BENCH_LADSPA
 #include "LadspaPlugin.h"
#endif
#include "Measurement.h"
#include "PluginWorld.h"
#include "UridMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

/*  Runs our LV2 build and the tremolo LV2 and LADSPA plug-ins that Debian packages on the same
    generated signal at 48 kHz, blocks of 64 and 512, timing only their run calls, and prints
    one table of ns per frame with the ratios to ours. A mono plug-in runs once per channel of
    the stereo signal, as a host runs it on a stereo track, so that every figure is per stereo
    frame. The cases take turns, one repetition each per round, so that a busy machine slows
    them all alike; the figures are medians.
*/

#ifndef VANTIRO_LV2_BUNDLE
 #define VANTIRO_LV2_BUNDLE ""
#endif

namespace
{
// Used three ways: to make our bundle the loaded copy, to build our row, and, through listed, to
// keep our plug-in out of the name-matched extras.
constexpr const char* ourUri = "urn:dravon:VantiroQM5217";
constexpr double sampleRate = 48000.0;
// Index b of every per-block array in Row follows this order, and printTable's header and
// nsPerFrame[0] and [1] assume exactly these two sizes, 64 then 512.
constexpr std::array<int, 2> blockSizes { 64, 512 };

struct Peer
{
    const char* label;
    const char* uri;
    // Only shown in the "not installed (...)" text of rows whose URI no loaded bundle describes.
    const char* package;
};

// The LV2 tremolos and auto-panners we know of; others are found by name below (TAP's LV2
// versions among them, which Debian 12 does not package).
constexpr std::array<Peer, 4> knownPeers {
    Peer { "Calf Pulsator", "http://calf.sourceforge.net/plugins/Pulsator", "calf-plugins" },
    Peer { "guitarix Tremolo", "http://guitarix.sourceforge.net/plugins/gx_tremolo#_tremolo", "guitarix-lv2" },
    Peer { "guitarix Switched Tremolo", "http://guitarix.sourceforge.net/plugins/gx_switched_tremolo_#_switched_tremolo_", "guitarix-lv2" },
    Peer { "guitarix Tube Tremolo", "http://guitarix.sourceforge.net/plugins/gxtubetremelo#tubetremelo", "guitarix-lv2" },
};

struct LadspaPeer
{
    const char* label;
    const char* file;        // in a folder of the LADSPA path
    const char* pluginLabel; // the plug-in type's label within the file
    const char* package;
};

// Tremolos that Debian 12 ships only as LADSPA plug-ins.
constexpr std::array<LadspaPeer, 2> knownLadspaPeers {
    LadspaPeer { "TAP Tremolo (LADSPA)", "tap_tremolo.so", "tap_tremolo", "tap-plugins" },
    LadspaPeer { "TAP AutoPanner (LADSPA)", "tap_autopan.so", "tap_autopan", "tap-plugins" },
};

struct Options
{
    // May be an empty string when the build gives no bundle; main then reports "no bundle at" for
    // our row.
    std::filesystem::path bundle = VANTIRO_LV2_BUNDLE;
    int repetitions = 21;
    double seconds = 2.0;
    std::vector<std::string> extraUris;
};

// One line of the table. A non-empty unavailable means the row has no figures and all its subjects
// are null, so the timing loop skips it.
struct Row
{
    std::string label;
    int channels = 0;  // the plug-in's audio inputs; 0 when the row could not run
    int instances = 1; // a mono plug-in has one per channel of the stereo signal
    bool ours = false;
    std::string unavailable; // why there are no figures, if there are none
    // Null for rows that cannot run; the memcpy row fills these directly instead of going through
    // pluginRow.
    std::array<std::unique_ptr<BenchSubject>, blockSizes.size()> subjects;
    std::array<std::vector<double>, blockSizes.size()> samples;
    std::array<RunReport, blockSizes.size()> reports;
    // Median of samples per block size, or 0 when there were none, because median of an empty
    // vector returns 0.
    std::array<double, blockSizes.size()> nsPerFrame {};
};

void printUsage()
{
    const Options defaults;
    std::printf ("usage: vantiro_lv2_bench [--reps N] [--seconds S] [--uri URI]... [BUNDLE]\n"
                 "  BUNDLE     our LV2 bundle folder (default: %s)\n"
                 "  --reps     timed repetitions per case, after one warm-up round (default %d)\n"
                 "  --seconds  audio per repetition (default %.0f)\n"
                 "  --uri      another LV2 plug-in to compare (may be repeated)\n",
                 VANTIRO_LV2_BUNDLE, defaults.repetitions, defaults.seconds);
}

// A flag given as the last argument, with no value after it, falls through to the final else and
// yields nullopt. main then prints usage and exits with 2. If several bare arguments are given,
// the last one becomes the bundle.
std::optional<Options> parseArguments (int argc, char** argv)
{
    Options options;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;

        if (argument == "--reps" && hasValue)
            options.repetitions = std::max (1, std::atoi (argv[++i]));
        else if (argument == "--seconds" && hasValue)
            options.seconds = std::max (0.05, std::atof (argv[++i]));
        else if (argument == "--uri" && hasValue)
            options.extraUris.emplace_back (argv[++i]);
        else if (! argument.empty() && argument[0] != '-')
            options.bundle = argument;
        else
            return std::nullopt;
    }

    return options;
}

// With several instances it recurses on the single layout, for example (1, 2) gives "mono, one per
// channel".
std::string layoutName (int channels, int instances = 1)
{
    if (instances > 1)
        return layoutName (channels) + ", one per channel";

    switch (channels)
    {
        case 0: return "-";
        case 1: return "mono";
        case 2: return "stereo";
        default: return std::to_string (channels) + " ch";
    }
}

// Reads the first field, the one-minute average, and returns "?" if the file could not be read.
std::string loadAverage()
{
    std::ifstream file ("/proc/loadavg");
    std::string oneMinute;
    file >> oneMinute;
    return oneMinute.empty() ? "?" : oneMinute;
}

/** Flush-to-zero and denormals-are-zero, as audio hosts set them on their processing threads. */
void flushDenormalsToZero()
{
#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
}

// The row has no subjects. Callers pass a reason for rows that cannot run, or an empty one for the
// memcpy row, which then gets its subjects.
Row makeRow (const std::string& label, int channels, bool ours, const std::string& unavailable)
{
    Row row;
    row.label = label;
    row.channels = channels;
    row.ours = ours;
    row.unavailable = unavailable;
    return row;
}

/** Makes an activated instance for one block size, or returns nullptr and says why not. */
using InstanceFactory = std::function<std::unique_ptr<BenchSubject> (int blockSize, std::string& whyNot)>;

constexpr int stereo = 2;

/** The instances of a plug-in for one block size: one, or one per channel of the stereo signal
    for a plug-in with one input and one output. Empty, with the reason in whyNot, if an
    instance could not be made.
*/
std::vector<std::unique_ptr<BenchSubject>> makeInstances (const InstanceFactory& makeInstance, int blockSize, std::string& whyNot)
{
    // The first instance decides the layout for this block size; on failure the factory has
    // already written the reason into whyNot.
    std::vector<std::unique_ptr<BenchSubject>> instances;
    instances.push_back (makeInstance (blockSize, whyNot));

    if (instances[0] == nullptr)
        return {};

    // Only exactly one input and one output counts as mono. A plug-in with one input and two
    // outputs stays a single instance and is fed the mono mix.
    const bool mono = instances[0]->numInputs() == 1 && instances[0]->numOutputs() == 1;

    // Makes instances until there are two in total, one for each stereo channel.
    while (mono && static_cast<int> (instances.size()) < stereo)
    {
        instances.push_back (makeInstance (blockSize, whyNot));

        // One failure discards every instance made so far, so a mono plug-in is never timed on
        // only one channel.
        if (instances.back() == nullptr)
            return {};
    }

    return instances;
}

// Makes separate instances for each block size. A failure at any size clears the subjects already
// made for smaller sizes, so a row has figures for all block sizes or none.
Row pluginRow (const std::string& label, const InstanceFactory& makeInstance)
{
    Row row;
    row.label = label;

    for (size_t b = 0; b < blockSizes.size(); ++b)
    {
        std::string whyNot;
        auto instances = makeInstances (makeInstance, blockSizes[b], whyNot);

        if (instances.empty())
        {
            row.unavailable = "skipped: " + whyNot;
            row.subjects = {};
            return row;
        }

        // Overwritten on every block size; the values from the last size are the ones kept.
        row.channels = instances[0]->numInputs();
        row.instances = static_cast<int> (instances.size());
        // Two mono instances are wrapped in a PerChannel, so the timing loop sees a single
        // BenchSubject whatever the layout.
        row.subjects[b] = instances.size() == 1 ? std::move (instances[0]) : std::make_unique<PerChannel> (std::move (instances));
    }

    return row;
}

// Returns a row with ours unset; the caller marks our own row afterwards. The factory captures
// world, plugin and uridMap by reference, which stays valid because pluginRow calls it before
// returning.
Row hostedRow (const PluginWorld& world, UridMap& uridMap, const std::string& label, const std::string& uri, const std::string& missingText)
{
    const auto* plugin = world.find (uri);

    if (plugin == nullptr)
        return makeRow (label, 0, false, missingText);

    return pluginRow (label,
                      [&] (int blockSize, std::string& whyNot) -> std::unique_ptr<BenchSubject>
                      { return HostedPlugin::create (world, plugin, uridMap, blockSize, sampleRate, whyNot); });
}

// Each lookup step has its own message: a missing file, a file that will not load, and a file
// without the wanted label.
Row ladspaRow (const LadspaPeer& peer)
{
#if VANTIRO_LV2_BENCH_LADSPA
    const auto file = LadspaLibrary::locate (peer.file);

    if (file.empty())
        return makeRow (peer.label, 0, false, std::string ("not installed (") + peer.package + ")");

    std::string whyNot;
    const auto library = LadspaLibrary::open (file, whyNot);

    if (library == nullptr)
        return makeRow (peer.label, 0, false, "skipped: " + whyNot);

    const auto* descriptor = library->find (peer.pluginLabel);

    if (descriptor == nullptr)
        return makeRow (peer.label, 0, false, "not installed: " + file.string() + " has no plug-in labelled " + peer.pluginLabel);

    // Each created instance is given a copy of the shared library pointer, so the library, and the
    // descriptor inside it, outlive this function's own pointer.
    return pluginRow (peer.label,
                      [&] (int blockSize, std::string& problem) -> std::unique_ptr<BenchSubject>
                      { return LadspaPlugin::create (library, *descriptor, blockSize, sampleRate, problem); });
#else
    return makeRow (peer.label, 0, false, "not built: this build found no ladspa.h (ladspa-sdk)");
#endif
}

// Two decimals below 10 and one from 10 up, for example 9.876 gives "9.88" and 12.34 gives "12.3".
std::string figure (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), value < 10.0 ? "%.2f" : "%.1f", value);
    return text;
}

void printTable (const std::vector<Row>& rows)
{
    // Returns the first ours row with figures for that channel count, or nullptr.
    const auto oursWith = [&rows] (int channels) -> const Row*
    {
        for (const auto& row : rows)
            if (row.ours && row.unavailable.empty() && row.channels == channels)
                return &row;

        return nullptr;
    };

    bool anyStandIn = false;

    std::printf ("| plug-in | channels | ns/frame, block 64 | ns/frame, block 512 | ratio to ours (64 / 512) |\n");
    std::printf ("|---|---|---:|---:|---:|\n");

    for (const auto& row : rows)
    {
        // The reason is printed in the block-64 column, and no ratio is shown for the row.
        if (! row.unavailable.empty())
        {
            std::printf ("| %s | %s | %s | | |\n", row.label.c_str(), layoutName (row.channels).c_str(), row.unavailable.c_str());
            continue;
        }

        std::string ratio = "reference";

        if (! row.ours)
        {
            // Compares by channels processed per frame. For example, a mono plug-in run as two
            // instances (1 × 2) is set against ours in stereo, while a single mono instance is set
            // against ours in mono if that row has figures.
            const Row* reference = oursWith (row.channels * row.instances);
            const bool standIn = reference == nullptr;
            // With no ours row of that channel count, the row falls back to ours in stereo and is
            // flagged with a star. If that is missing too, the ratio is "-".
            reference = standIn ? oursWith (2) : reference;

            if (reference == nullptr)
            {
                ratio = "-";
            }
            else
            {
                // The peer's cost divided by ours, so figures above 1 mean slower. For example,
                // 3.0 against 1.5 ns per frame prints "2.00".
                ratio = figure (row.nsPerFrame[0] / reference->nsPerFrame[0]) + " / " + figure (row.nsPerFrame[1] / reference->nsPerFrame[1]) +
                        (standIn ? " *" : "");
                anyStandIn = anyStandIn || standIn;
            }
        }

        std::printf ("| %s | %s | %s | %s | %s |\n", row.label.c_str(), layoutName (row.channels, row.instances).c_str(), figure (row.nsPerFrame[0]).c_str(),
                     figure (row.nsPerFrame[1]).c_str(), ratio.c_str());
    }

    if (anyStandIn)
        std::printf ("\n* against ours in stereo, which processes two channels per frame (our LV2 build has no mono layout)\n");

    // Notes are printed after the table, for every row and block size.
    for (const auto& row : rows)
        for (size_t b = 0; b < blockSizes.size(); ++b)
        {
            const auto& report = row.reports[b];

            // Rows that never ran keep nonFinite false, so this note only appears for real output.
            if (report.nonFinite)
                std::printf ("note: %s, block %d: the output held NaN or infinity\n", row.label.c_str(), blockSizes[b]);
            else if (row.unavailable.empty() && report.silent)
                std::printf ("note: %s, block %d: the output was silent\n", row.label.c_str(), blockSizes[b]);

            if (report.waited > 0)
                std::printf ("note: %s, block %d: run gave up the CPU in %ld of %ld blocks (a lock or system call)\n", row.label.c_str(), blockSizes[b],
                             report.waited, report.blocks);
        }
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseArguments (argc, argv);

    if (! options)
    {
        printUsage();
        return 2;
    }

    // Set once on the main thread, which does all of the timing, before any plug-in processes
    // audio.
    flushDenormalsToZero();

    std::filesystem::path bundle;

    // Resolved to a canonical path so that PluginWorld's folder comparisons see a single spelling.
    // If the path is not a folder, bundle stays empty: only the LV2 path is searched, and our row
    // says why.
    if (std::error_code error; ! options->bundle.empty() && std::filesystem::is_directory (options->bundle, error))
        bundle = std::filesystem::canonical (options->bundle, error);

    UridMap uridMap;
    PluginWorld world (bundle);
    // Declared after world and uridMap so that the rows, and the plug-in instances they own, are
    // destroyed before them.
    std::vector<Row> rows;

    // Ours, in every layout its LV2 build offers.
    {
        std::string problem =
            bundle.empty() ? "no bundle at " + options->bundle.string() + " (build the target VantiroQM5217_LV2)" : world.preferBundle (ourUri, bundle);
        Row row =
            problem.empty() ? hostedRow (world, uridMap, "Vantiro QM5217 (ours)", ourUri, "not found") : makeRow ("Vantiro QM5217 (ours)", 0, true, problem);
        // Set here because hostedRow and an empty-problem makeRow both give ours false.
        row.ours = true;
        const int builtChannels = row.channels;
        rows.push_back (std::move (row));

        // Adds a "not offered" row for each layout the build lacks. For example, a stereo-only
        // build adds a mono row. Nothing is added when our row could not be made, because
        // builtChannels is then 0.
        for (const int channels : { 2, 1 })
            if (builtChannels != 0 && channels != builtChannels)
                rows.push_back (makeRow ("Vantiro QM5217 (ours)", channels, true, "not offered: the LV2 build is " + layoutName (builtChannels) + " only"));
    }

    // Every figure is per stereo frame, mono plug-ins' included: the stereo copy is the floor.
    {
        // Not marked as ours, so its ratio is taken against ours in stereo, showing how close our
        // cost is to a bare copy.
        Row row = makeRow ("memcpy (floor)", stereo, false, {});

        for (size_t b = 0; b < blockSizes.size(); ++b)
            row.subjects[b] = std::make_unique<MemcpyFloor> (stereo, blockSizes[b]);

        rows.push_back (std::move (row));
    }

    // Keeps name-matched plug-ins and repeated --uri values from adding a row twice.
    std::vector<std::string> listed { ourUri };

    for (const auto& peer : knownPeers)
    {
        rows.push_back (hostedRow (world, uridMap, peer.label, peer.uri, std::string ("not installed (") + peer.package + ")"));
        listed.emplace_back (peer.uri);
    }

    for (const auto& peer : knownLadspaPeers)
        rows.push_back (ladspaRow (peer));

    // The words are lower case because urisWithNameContaining lowercases only the names it
    // searches.
    auto others = world.urisWithNameContaining ({ "tremolo", "tremelo", "autopan", "auto pan", "auto-pan", "pulsator" });
    others.insert (others.end(), options->extraUris.begin(), options->extraUris.end());

    for (const auto& uri : others)
    {
        if (std::find (listed.begin(), listed.end(), uri) != listed.end())
            continue;

        const auto* plugin = world.find (uri);
        // A URI that no loaded bundle describes, such as an unknown --uri, is labelled with the
        // URI itself.
        rows.push_back (hostedRow (world, uridMap, plugin != nullptr ? PluginWorld::nameOf (plugin) : uri, uri, "not installed"));
        listed.push_back (uri);
    }

    // With the defaults this is 96000 / 512 = 187 blocks, or 95744 frames. That is also a whole
    // number of 64-frame blocks, so neither block size leaves a partial block.
    const auto signal = TestSignal::make (options->seconds, sampleRate, blockSizes.back());
    // 2400 frames, which makes 37 untimed blocks of 64 or 4 blocks of 512 before each timed pass.
    const int warmUpFrames = static_cast<int> (0.05 * sampleRate);
    const auto loadBefore = loadAverage();

    // Round 0 warms every case up and is not counted.
    for (int round = 0; round <= options->repetitions; ++round)
        for (auto& row : rows)
            for (size_t b = 0; b < blockSizes.size(); ++b)
                if (row.subjects[b] != nullptr)
                {
                    RunReport warmUp;
                    // Reports accumulate across the counted rounds (blocks, preempted, waited and
                    // the sticky flags), while the warm-up round writes into a throwaway report.
                    auto& report = round > 0 ? row.reports[b] : warmUp;
                    const double ns = timeRepetition (*row.subjects[b], signal, blockSizes[b], warmUpFrames, report);

                    // NaN, when every block of a repetition was preempted, is dropped rather than
                    // counted.
                    if (round > 0 && ! std::isnan (ns))
                        row.samples[b].push_back (ns);
                }

    long blocks = 0, preempted = 0;
    std::vector<double> clockOverheads;

    for (auto& row : rows)
        for (size_t b = 0; b < blockSizes.size(); ++b)
        {
            row.nsPerFrame[b] = median (row.samples[b]);
            blocks += row.reports[b].blocks;
            preempted += row.reports[b].preempted;

            // Only rows that ran contribute, so the zero overhead of rows that never ran does not
            // pull the median down.
            if (row.subjects[b] != nullptr)
                clockOverheads.push_back (row.reports[b].clockOverheadNs);
        }

    std::printf ("LV2 and LADSPA tremolos at %.0f Hz: ns per frame of the run calls alone, median of %d repetitions of %.2f s of audio\n", sampleRate,
                 options->repetitions, signal.frames() / sampleRate);
    std::printf ("(after a warm-up round; the clock's own cost, about %.0f ns per call, subtracted; %ld of %ld blocks left out as preempted)\n",
                 median (clockOverheads), preempted, blocks);
    const auto* ours = world.find (ourUri);
    std::printf ("ours: %s\n", ours != nullptr ? PluginWorld::bundleFolderOf (ours).c_str() : "-");
    std::printf ("load average (1 min) before %s, after %s, on %u CPUs\n\n", loadBefore.c_str(), loadAverage().c_str(), std::thread::hardware_concurrency());

    printTable (rows);
    return 0;
}
