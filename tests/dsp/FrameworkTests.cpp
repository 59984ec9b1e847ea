/*
 * Checks the shared module framework through the three LFO module types. It covers object naming
 * by class level, the order of calls in resetAll, and the default parameter table with its guards
 * against out-of-range indices. It also covers how processChannels uses the input count,
 * asynchronous broadcasts of stereo-mode changes, and that the per-block audio operations allocate
 * nothing. makeModule and prepareModule give each test a module that is built and prepared the
 * same way. The allocation test depends on AllocationCounter's replaced global new.
 */
#include "AllocationCounter.h"

#include "dsp/OndrelSineWave.h"
#include "dsp/OndrelSquareWave.h"
#include "dsp/OndrelTriangleWave.h"
#include "dsp/OnePoleHighpass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Type 0 gives the sine and type 1 the square; any other value, including 2, gives the triangle.
std::unique_ptr<ModuleModel> makeModule (int type)
{
    switch (type)
    {
        case 0: return std::make_unique<OndrelSineWave>();
        case 1: return std::make_unique<OndrelSquareWave>();
        default: return std::make_unique<OndrelTriangleWave>();
    }
}

// The call order every test here uses: sample rate and maximum block size first, then resetAll,
// then prepare; the maximum of 16384 covers the 4096-sample blocks used below.
void prepareModule (ModuleModel& module, float sampleRate)
{
    module.setSampleRate (sampleRate);
    module.setMaxBlockSize (16384);
    module.resetAll();
    module.prepare();
}
} // namespace

TEST (DspFramework, ObjectNamesFollowTheMostDerivedNamedLevel)
{
    const OndrelSineWave sine;
    const OndrelSquareWave square;
    const OndrelTriangleWave triangle;
    const OndrelOsc osc;
    const OnePoleHighpass highpass;
    const SmoothVolume smoother;

    EXPECT_STREQ (sine.getObjectName(), "OndrelSineWave");
    EXPECT_STREQ (square.getObjectName(), "OndrelSquareWave");
    EXPECT_STREQ (triangle.getObjectName(), "OndrelTriangleWave");
    // OndrelOsc and the highpass report the name of a base class rather than their own.
    EXPECT_STREQ (osc.getObjectName(), "DspBase");
    EXPECT_STREQ (highpass.getObjectName(), "ModuleBase");
}

TEST (DspFramework, UnnamedObjectReportsEmptyName)
{
    struct Unnamed : DspBase
    {
        // With the name pointer cleared to null, getObjectName must still hand back an empty
        // string, never a null pointer.
        Unnamed() { objectName = nullptr; }
    };

    const Unnamed unnamed;
    ASSERT_NE (unnamed.getObjectName(), nullptr);
    EXPECT_STREQ (unnamed.getObjectName(), "");
}

TEST (DspFramework, ResetAllClearsStateBeforeInitialisingParameters)
{
    struct Probe : DspBase
    {
        std::string calls;
        void clearState() noexcept override { calls += "clear,"; }
        void initParameters() noexcept override { calls += "init,"; }
    };

    Probe probe;
    probe.resetAll();
    // clearState must run before initParameters, and each exactly once.
    EXPECT_EQ (probe.calls, "clear,init,");
}

TEST (DspFramework, FreshModuleHasItsParameterTableAndDefaults)
{
    // The table's index order; later tests address parameters by these indices (0 Bypass, 1
    // StereoMode, 6 Level, 7 SyncOn).
    const std::array<const char*, 8> names { "Bypass", "StereoMode", "Rate", "RateSync", "Slope", "Depth", "Level", "SyncOn" };
    const std::array<float, 8> defaults { 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f };

    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (type);
        auto module = makeModule (type);

        EXPECT_EQ (module->getNumParams(), 8);
        EXPECT_EQ (module->getTempo(), 120.0f);
        EXPECT_EQ (module->getNumInputs(), 1);
        EXPECT_EQ (module->getSampleRate(), 44100.0f);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_STREQ (module->getParamName (i), names[(size_t) i]);
            EXPECT_EQ (module->getDefaultParam (i), defaults[(size_t) i]);
            EXPECT_EQ (module->getParam (i), defaults[(size_t) i]);
            EXPECT_EQ (module->getParamValues()[i], defaults[(size_t) i]);
        }

        // Indices below, just past and far past the table: reads give 0 or an empty name, and the
        // write must change nothing.
        for (const int outside : { -1, 8, 1000 })
        {
            EXPECT_EQ (module->getParam (outside), 0.0f);
            EXPECT_STREQ (module->getParamName (outside), "");
            EXPECT_EQ (module->getDefaultParam (outside), 0.0f);
            module->setParam (outside, 0.7f); // must not write outside the table
        }
    }
}

TEST (DspFramework, ProcessChannelsFollowsTheInputCount)
{
    OndrelSquareWave module;
    prepareModule (module, 48000.0f);

    std::vector<float> first (256, 0.25f), second (256, -0.5f);

    // With three inputs, processChannels must leave both buffers exactly as they were.
    module.setNumInputs (3);
    module.processChannels (first.data(), second.data(), 256);
    EXPECT_EQ (first, std::vector<float> (256, 0.25f));
    EXPECT_EQ (second, std::vector<float> (256, -0.5f));

    // One input: the processed first channel is copied into the second.
    module.setNumInputs (1);
    module.processChannels (first.data(), second.data(), 256);
    EXPECT_NE (first, std::vector<float> (256, 0.25f));
    EXPECT_EQ (first, second);
}

namespace
{
struct CountingListener : juce::ActionListener
{
    std::vector<juce::String> messages;
    void actionListenerCallback (const juce::String& message) override { messages.push_back (message); }
};
} // namespace

namespace juce
{
// JUCE's own dispatch step for one pending message (declared here; it has no public header).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

TEST (DspFramework, StereoModeChangeIsBroadcastToListeners)
{
    OndrelSineWave module;
    prepareModule (module, 48000.0f);
    CountingListener listener;
    // Broadcasts arrive through the message queue rather than inside setParam, so the test pumps
    // the queue afterwards.
    module.addActionListener (&listener);

    // Index 1 is StereoMode: going from 0 to 1 and back to 0 makes two changes, while the repeated
    // 1.0 is no change.
    module.setParam (1, 1.0f);
    module.setParam (1, 1.0f); // no change, no message
    module.setParam (1, 0.0f);

    // Pumps at most 100 queued messages and stops once both broadcasts have arrived, so a missing
    // broadcast fails the test instead of hanging it.
    for (int i = 0; i < 100 && listener.messages.size() < 2; ++i)
        juce::dispatchNextMessageOnSystemQueue (true);

    ASSERT_EQ (listener.messages.size(), 2u);
    EXPECT_EQ (listener.messages[0], "ModuleViewController arrangeModelInputsOutputs");

    module.removeActionListener (&listener);
    module.setParam (1, 1.0f);

    // Drains every pending message, so any broadcast from the change made after removal would be
    // counted.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    EXPECT_EQ (listener.messages.size(), 2u);
}

TEST (DspFramework, AudioThreadOperationsDoNotAllocate)
{
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (type);
        auto module = makeModule (type);
        prepareModule (*module, 48000.0f);
        std::vector<float> left (4096, 0.5f), right (4096, -0.5f);

        // Created after the module and buffers have been allocated, so only the loop's own work is
        // counted, and only on this thread.
        const ScopedAllocationCounter counter;

        for (int block = 0; block < 8; ++block)
        {
            // Everything the processor does per block: stereo toggles broadcast, tempo, fades.
            module->setParam (1, block % 2 == 0 ? 1.0f : 0.0f);
            module->setTempo (90.0f + (float) block);
            module->setParam (7, 1.0f);
            module->applyParam (7);
            module->setParam (6, 0.1f * (float) block);
            module->applyParam (6);
            // Bypass drops to 0 for block 3 and returns to 1 afterwards, so changes in both
            // directions run inside the counted loop.
            module->setParam (0, block == 3 ? 0.0f : 1.0f);
            module->applyParam (0);
            // Full 4096-sample stereo and mono passes in every block, within the maximum of 16384
            // set in prepareModule.
            module->processStereo (left.data(), right.data(), 4096);
            module->processMono (left.data(), 4096);
        }

        EXPECT_EQ (counter.getCount(), 0);
    }
}
