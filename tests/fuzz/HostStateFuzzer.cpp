// libFuzzer entry: host state from anywhere, through the doors of the built VST2, VST3 and LV2
// plug-ins (see HostStateDoors.h for what the first bytes pick).
//
// VANTIRO_WRITE_HOST_STATE_SEEDS=<folder> writes valid inputs of every door there and exits.
#include "hosting/HostStateDoors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

namespace
{
juce::ScopedJuceInitialiser_GUI* toolkit = nullptr;
HostStateDoors* doors = nullptr;

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    for (const auto& input : doors->validInputs())
    {
        const auto name = "door-" + juce::String ((int) (std::uint8_t) input[0]) + "-" +
                          juce::String::toHexString (juce::DefaultHashFunctions::generateHash (input.toBase64Encoding(), 0x7fffffff));
        folder.getChildFile (name).replaceWithData (input.getData(), input.getSize());
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Whatever the plug-ins write on their own goes to a scratch home, never the user's.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantiro-host-state-fuzz-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // The toolkit's VST3 hosting runs on the message thread: this one, for the whole run. Both
    // live until the process ends: torn down from exit handlers, the toolkit's shutdown runs
    // after its own statics are gone.
    toolkit = new juce::ScopedJuceInitialiser_GUI();
    doors = new HostStateDoors ({ VANTIRO_VST3_BUNDLE, VANTIRO_LV2_FOLDER "/VantiroQM5217.lv2", VANTIRO_VST2_LIBRARY });

    if (doors->getLoadError().isNotEmpty())
    {
        std::fprintf (stderr, "%s", doors->getLoadError().toRawUTF8());
        std::_Exit (1);
    }

    if (const auto* seeds = std::getenv ("VANTIRO_WRITE_HOST_STATE_SEEDS"))
    {
        writeSeeds (juce::File (seeds));
        std::_Exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (const auto failure = doors->feed (data, size); failure.isNotEmpty())
    {
        std::fprintf (stderr, "host state: %s\n", failure.toRawUTF8());
        std::abort();
    }
    return 0;
}
