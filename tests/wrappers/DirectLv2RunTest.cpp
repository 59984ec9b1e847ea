/*
 * Tests that a direct LV2 run takes a block only when that block needs nothing but its audio, and
 * that what it writes matches processBlock. Rig prepares a processor and wires a DirectLv2Run to
 * every port, using scrambled port numbers, sine inputs and zeroed outputs. runBlock calls tryRun
 * and then puts the event sequences back as a host hands them over before its next call. Each test
 * lets the first block go to the toolkit before it checks the direct run.
 */
#include "wrappers/DirectLv2Run.h"

#include "core/VantiroQM5217AudioProcessor.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// The sequence type the run is given: the input is stamped with it, and an empty output written by
// the run must carry it.
constexpr std::uint32_t sequenceUrid = 7;
// Stamped on the output before each run, so finding sequenceUrid there afterwards shows the run
// rewrote the header.
constexpr std::uint32_t chunkUrid = 1;
// Also the length of every audio buffer, so tryRun (blockSize) stays inside them.
constexpr int blockSize = 64;

// Not the toolkit's order: the run follows the numbers it is given (the entry point gives it
// the toolkit's own).
constexpr DirectLv2Run::PortNumbers ports { { 8, 6 }, { 1, 3 }, 0, 2, 7, 5, 4 };

/** A processor and a direct run with every port connected, as a host connects them. */
struct Rig
{
    Rig()
    {
        processor.prepareToPlay (48000.0, 512);

        for (std::uint32_t channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < blockSize; ++i)
                inputs[channel].push_back (0.5f * std::sin (0.05f * (float) (i + 7 * (int) channel)));

            outputs[channel].assign (blockSize, 0.0f);
            run.connect (ports.audioInputs[channel], inputs[channel].data());
            run.connect (ports.audioOutputs[channel], outputs[channel].data());
        }

        run.connect (ports.eventInput, &inputEvents);
        run.connect (ports.eventOutput, &outputEvents);
        run.connect (ports.latency, &latency);
        run.connect (ports.freeWheeling, &freeWheeling);
        run.connect (ports.enabled, &enabled);
        resetEvents();
    }

    void resetEvents()
    {
        // Size is the body alone, which makes an empty sequence; a refusal that adds 16 makes an
        // event appear to be present.
        inputEvents.atom = { (std::uint32_t) sizeof (LV2_Atom_Sequence_Body), sequenceUrid };
        // 64 words of 8 bytes give 512 bytes, less the 8-byte atom header, so 504 bytes of room.
        outputEvents.atom = { (std::uint32_t) (sizeof (outputRoom) - sizeof (LV2_Atom)), chunkUrid }; // room, as hosts hand it over
    }

    /** One block, as the host's run call brings it: true when the direct run took it (the
        toolkit would have run it otherwise). */
    bool runBlock()
    {
        const auto taken = run.tryRun (blockSize);
        // Undoes both the run's writes and any refusal's added size, so the next block starts with
        // nothing new.
        resetEvents();
        return taken;
    }

    VantiroQM5217AudioProcessor processor;
    DirectLv2Run run { processor, ports, sequenceUrid };
    std::array<std::vector<float>, 2> inputs, outputs;
    LV2_Atom_Sequence inputEvents {};
    // The union gives outputEvents 512 aligned bytes behind its header.
    union
    {
        LV2_Atom_Sequence outputEvents;
        std::array<std::uint64_t, 64> outputRoom {};
    };
    // Latency starts at -1 so that a run writing 0 can be seen.
    float latency = -1.0f, freeWheeling = 0.0f, enabled = 1.0f;
};

struct Refusal
{
    const char* what;
    void (*arrange) (Rig&);
    bool takenAfterwards; // the block after it, with nothing new
};

TEST (DirectLv2Run, LeavesToTheToolkitEveryBlockThatNeedsMoreThanItsAudio)
{
    // Rows whose change stays in place (bypass, an output over an input, a missing port) expect
    // the following block to be refused as well. The other rows expect it to be taken.
    const std::array<Refusal, 9> refusals { {
        { "an event from the host", [] (Rig& r) { r.inputEvents.atom.size += 16; }, true },
        { "the host's bypass", [] (Rig& r) { r.enabled = 0.0f; }, false },
        { "free-wheeling switched on", [] (Rig& r) { r.freeWheeling = 1.0f; }, true },
        { "a parameter the plug-in changed", [] (Rig& r) { r.processor.setParameterNotifyingHost (5, 0.9f); }, true },
        { "a change the host must show", [] (Rig& r) { r.processor.updateHostDisplay(); }, true },
        { "a gesture", [] (Rig& r) { r.processor.getParameters()[5]->beginChangeGesture(); }, true },
        { "an output over the other channel's input", [] (Rig& r) { r.run.connect (ports.audioOutputs[1], r.inputs[0].data()); }, false },
        { "no event output", [] (Rig& r) { r.run.connect (ports.eventOutput, nullptr); }, false },
        { "an unconnected input", [] (Rig& r) { r.run.connect (ports.audioInputs[1], nullptr); }, false },
    } };

    for (const auto& refusal : refusals)
    {
        // A fresh Rig for each row, so no change carries over into the next.
        Rig rig;
        EXPECT_FALSE (rig.runBlock()) << "the first block is the toolkit's: it tells the processor the host's switches";
        EXPECT_TRUE (rig.runBlock()) << "nothing new";

        refusal.arrange (rig);
        EXPECT_FALSE (rig.runBlock()) << refusal.what;
        EXPECT_EQ (rig.runBlock(), refusal.takenAfterwards) << "the block after " << refusal.what;
    }
}

TEST (DirectLv2Run, PlaysAsTheProcessorAndTellsTheHostNothing)
{
    Rig rig;
    ASSERT_FALSE (rig.runBlock());
    // A change made this way leaves nothing pending, so the next block can still be taken.
    rig.processor.setParameter (5, 0.8f); // as the toolkit passes a host's change on: no listener is told

    // Clears what the toolkit's first block wrote, so the comparison sees only the direct run's
    // samples.
    for (auto& output : rig.outputs)
        std::fill (output.begin(), output.end(), 0.0f);

    // The same block through processBlock on a processor in the same state.
    Rig reference;
    // The reference goes through the same first block, so both processors are in the same state.
    ASSERT_FALSE (reference.runBlock());
    reference.processor.setParameter (5, 0.8f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        buffer.copyFrom (channel, 0, reference.inputs[(std::size_t) channel].data(), blockSize);
    juce::MidiBuffer midi;
    reference.processor.processBlock (buffer, midi);

    // tryRun is called directly rather than runBlock, so the output sequence is still there to
    // inspect.
    ASSERT_TRUE (rig.run.tryRun (blockSize));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (rig.outputs[(std::size_t) channel][(std::size_t) i], buffer.getSample (channel, i)) << "channel " << channel << ", sample " << i;

    EXPECT_EQ (rig.outputEvents.atom.type, sequenceUrid);
    EXPECT_EQ (rig.outputEvents.atom.size, sizeof (LV2_Atom_Sequence_Body)) << "an empty sequence";
    EXPECT_EQ (rig.latency, 0.0f);
}

TEST (DirectLv2Run, ProcessesInPlaceWhenTheHostSharesABuffer)
{
    Rig rig, separate;
    ASSERT_FALSE (rig.runBlock());
    ASSERT_FALSE (separate.runBlock());

    // Each output now points at its own input, so the run must work in place.
    for (std::uint32_t channel = 0; channel < 2; ++channel)
        rig.run.connect (ports.audioOutputs[channel], rig.inputs[channel].data());

    ASSERT_TRUE (rig.runBlock());
    ASSERT_TRUE (separate.runBlock());
    // Both rigs started alike and got the same input, so the in-place result must equal the
    // separate output exactly.
    EXPECT_EQ (rig.inputs, separate.outputs);
}
} // namespace
