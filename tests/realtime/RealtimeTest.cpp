/*
 * Drives the audio processor through hundreds of blocks of varying length while parameters, tempo,
 * program and bus layout change between them, and expects no heap allocation on this thread during
 * any block's processing. A second test checks that the counter sees ordinary allocations, so a
 * total of zero cannot come from a counter that counts nothing.
 */
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "realtime/MallocCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace params = vantiro::parameters;

namespace
{
struct TempoPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        return info;
    }

    // getPosition reports only this tempo, which the loop changes between blocks.
    double tempo = 120.0;
};
} // namespace

TEST (Realtime, ProcessBlockNeverAllocates)
{
    VantiroQM5217AudioProcessor processor;
    TempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 512);

    // A mono-to-stereo run as well as stereo: both paths through the code.
    for (const auto monoInput : { false, true })
    {
        SCOPED_TRACE (monoInput ? "mono in, stereo out" : "stereo");
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (monoInput ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (processor.setBusesLayout (layout));
        // Prepared again after each layout change, before any block runs in the new layout.
        processor.prepareToPlay (44100.0, 512);

        juce::AudioBuffer<float> audio (2, 40000);
        juce::MidiBuffer midi;
        juce::Random random (42);
        long allocations = 0;
        // Cycled by step % 7: single frames, an odd length, and 4096 and 40000, both past the 512
        // the processor was prepared for.
        const int blockSizes[] = { 1, 7, 64, 4096, 40000, 512, 3 };

        for (int step = 0; step < 400; ++step)
        {
            // Between blocks, as a host and an editor would: every parameter, the type back and
            // forth (mid-fade too), the footswitch, the tempo, the program.
            processor.setParameter (step % params::numParameters, random.nextFloat());
            // (step / 3 % 3) * 0.5 walks 0, 0.5, 1: step 3 gives 0.5, step 6 gives 1.0, step 9
            // gives 0 again.
            if (step % 3 == 0)
                processor.setParameter (params::tremoloType, (float) (step / 3 % 3) * 0.5f);
            if (step % 17 == 0)
                processor.setParameter (params::onBypass, step % 34 == 0 ? 0.0f : 1.0f);
            if (step % 11 == 0)
                playHead.tempo = 60.0 + step;
            if (step % 29 == 0)
                processor.setCurrentProgram (step / 29 % 12);
            if (step % 5 == 0)
                processor.setParameter (params::sync, (float) (step % 2));

            const auto length = blockSizes[step % std::size (blockSizes)];
            // Refers to the first length frames of audio's two channels, so no new sample storage
            // is made per block.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, length);
            for (int i = 0; i < length; ++i)
            {
                block.setSample (0, i, std::sin ((float) i * 0.05f));
                block.setSample (1, i, std::cos ((float) i * 0.05f));
            }

            // Made after the block is filled, so only processBlock is counted; each new counter
            // zeroes the thread's total, and the sum over steps is kept in allocations.
            ScopedMallocCounter counter;
            processor.processBlock (block, midi);
            allocations += counter.getCount();
        }

        EXPECT_EQ (allocations, 0);
    }

    processor.setPlayHead (nullptr);
}

TEST (Realtime, CounterSeesAllocations)
{
    ScopedMallocCounter counter;
    juce::HeapBlock<float> memory (1000);
    auto vector = std::make_unique<std::vector<int>> (100);
    EXPECT_GE (counter.getCount(), 2);
}
