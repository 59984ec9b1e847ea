// Every input the host-state fuzzer starts from or found trouble with, handed again to the
// plug-ins of this build through the same doors.
#include "HostStateDoors.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The three paths in the order Binaries declares them: the VST3 bundle, the LV2 bundle inside the
// LV2 folder, then the VST2 library.
HostStateDoors::Binaries builtBinaries() { return { VANTIRO_VST3_BUNDLE, VANTIRO_LV2_FOLDER "/VantiroQM5217.lv2", VANTIRO_VST2_LIBRARY }; }

// Adapts a MemoryBlock to the pointer and size that HostStateDoors::feed takes; an empty string
// back means the input passed every check.
juce::String feed (HostStateDoors& doors, const juce::MemoryBlock& input)
{
    return doors.feed (static_cast<const std::uint8_t*> (input.getData()), input.getSize());
}
} // namespace

class HostStateReplay : public testing::Test
{
protected:
    // Built anew for each test, so every binary is loaded again; a failed load shows up only
    // through getLoadError, which each test asserts on first.
    HostStateDoors doors { builtBinaries() };
};

TEST_F (HostStateReplay, KeptInputsLeaveWorkingInstances)
{
    ASSERT_TRUE (doors.getLoadError().isEmpty()) << doors.getLoadError();

    const juce::File root (VANTIRO_FUZZ_FOLDER);
    // Only direct children are taken, not subfolders; the seed folder must hold at least one file,
    // while the regressions folder may be empty or absent.
    const auto corpus = root.getChildFile ("host-state-corpus").findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (corpus.isEmpty()) << "no seeds in " << root.getFullPathName();

    auto inputs = corpus;
    inputs.addArray (root.getChildFile ("regressions/host-state").findChildFiles (juce::File::findFiles, false));

    for (const auto& file : inputs)
    {
        juce::MemoryBlock input;
        ASSERT_TRUE (file.loadFileAsData (input)) << file.getFullPathName();
        // Each file is reported by name, and a failing input does not stop the remaining ones from
        // being fed.
        EXPECT_EQ (feed (doors, input), juce::String()) << file.getFileName();
    }
}

TEST_F (HostStateReplay, ValidStatesOfEveryDoorRestore)
{
    ASSERT_TRUE (doors.getLoadError().isEmpty()) << doors.getLoadError();

    std::set<int> doorsSeen;
    for (const auto& input : doors.validInputs())
    {
        // At least two bytes, the door byte and the one after it, which the VST3 door reads as its
        // stream-size choice.
        ASSERT_GT (input.getSize(), 1u);
        // Counted modulo numDoors, so a first byte of 6 would count as door 2.
        doorsSeen.insert ((std::uint8_t) input[0] % HostStateDoors::numDoors);
        EXPECT_EQ (feed (doors, input), juce::String()) << "door " << (int) (std::uint8_t) input[0] << ", " << input.getSize() << " bytes";
    }
    // Every door must have yielded at least one valid input.
    EXPECT_EQ (doorsSeen.size(), (size_t) HostStateDoors::numDoors);
}
