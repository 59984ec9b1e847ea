/*
 * Checks what the plugin's processor tells a host. This covers its fixed identity answers and the
 * build-time macros that carry the name, maker, version and plugin IDs. It also covers the default
 * single stereo bus in each direction, and which layouts of one input bus and one output bus are
 * accepted or refused. Each test builds its own processor, so no state passes between tests.
 * layoutOf is the shared helper that turns a pair of channel sets into a layout for
 * checkBusesLayoutSupported or setBusesLayout.
 */
#include "core/VantiroQM5217AudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Builds a layout with exactly one input bus and one output bus; a test that needs more buses adds
// them to the result, as the two-input case does.
juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (ProcessorIdentity, AnswersTheHostsQuestions)
{
    VantiroQM5217AudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Vantiro QM5217");
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    // The parameter count is read both from the count call and from the parameter array, so the
    // two views must agree on nine.
    EXPECT_EQ (processor.getNumParameters(), 9);
    EXPECT_EQ ((int) processor.getParameters().size(), 9);
    EXPECT_EQ (processor.getNumPrograms(), 12);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Channel names are one-based index strings: channel 0 is named "1" and channel 1 is named
    // "2".
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_TRUE (processor.isInputChannelStereoPair (0));
    EXPECT_TRUE (processor.isOutputChannelStereoPair (3));
}

TEST (ProcessorIdentity, BuildSettingsCarryTheProductsIdentity)
{
    EXPECT_STREQ (JucePlugin_Name, "Vantiro QM5217");
    EXPECT_STREQ (JucePlugin_Manufacturer, "Dravon");
    EXPECT_STREQ (JucePlugin_VersionString, "1.0.1");
    // The version code packs the version string's parts one per byte: 1.0.1 gives major 0x01,
    // minor 0x00 and patch 0x01, which is 0x10001.
    EXPECT_EQ (JucePlugin_VersionCode, 0x10001);
    // The VST ID must equal the four-character code read as a big-endian integer, so the code's
    // first character sits in the highest byte.
    EXPECT_EQ (JucePlugin_VSTUniqueID, (int) juce::ByteOrder::bigEndianInt ("Dqm5"));
    EXPECT_EQ (JucePlugin_VSTChunkStructureVersion, 101);
    EXPECT_STREQ (JucePlugin_LV2URI, "urn:dravon:VantiroQM5217");
    EXPECT_EQ (JucePlugin_IsSynth, 0);
    EXPECT_EQ (JucePlugin_WantsMidiInput, 0);
    EXPECT_EQ (JucePlugin_ProducesMidiOutput, 0);
}

TEST (ProcessorIdentity, DefaultLayoutIsOneStereoBusEachWay)
{
    VantiroQM5217AudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorIdentity, OffersExactlyThreeChannelConfigurations)
{
    struct Case
    {
        Set in, out;
        bool accepted;
    };

    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::stereo(), false },
        { Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    VantiroQM5217AudioProcessor processor;

    for (const auto& c : cases)
    {
        // One loop checks every case, so each failure is labelled with its layout's "in -> out"
        // descriptions.
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted);
    }

    // Two stereo input buses are refused even though each bus alone is an accepted format: the
    // number of buses is part of the rule.
    juce::AudioProcessor::BusesLayout twoInputs = layoutOf (Set::stereo(), Set::stereo());
    twoInputs.inputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (twoInputs));
}

TEST (ProcessorIdentity, HostCanSwitchToMonoLayouts)
{
    VantiroQM5217AudioProcessor processor;

    EXPECT_TRUE (processor.setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    EXPECT_TRUE (processor.setBusesLayout (layoutOf (Set::mono(), Set::mono())));
    // A refused layout leaves the previous one in place, which is why the output still reports the
    // single channel of the mono-to-mono layout.
    EXPECT_FALSE (processor.setBusesLayout (layoutOf (Set::stereo(), Set::mono())));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 1);
}
