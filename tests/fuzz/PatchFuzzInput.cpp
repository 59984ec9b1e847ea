/*
 * Feeds one fuzz input to a fresh processor through the door that the first byte modulo 3 picks.
 * First it checks that any document the reader parses from the remaining bytes stays within its
 * nesting limit. Afterwards the bank must hold a valid current program, a valid active channel for
 * each program, and values within 0...1 only. Its saved state must load into a second processor
 * that saves the identical bytes. Any failure aborts, so the fuzzer reports it like a crash.
 */
#include "PatchFuzzInput.h"
#include "SmallStack.h"

#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/PatchDocument.h"

#include <cstdlib>
#include <vector>

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}

void checkModel (VantiroQM5217AudioProcessor& processor)
{
    const auto& bank = processor.getProgramBank();
    require (ProgramBank::isValidProgram (bank.getCurrentProgram()));

    for (int program = 0; program < ProgramBank::numPrograms; ++program)
    {
        require (ProgramBank::isValidChannel (bank.getActiveChannel (program)));

        for (int channel = 0; channel < ProgramBank::numChannels; ++channel)
            for (int i = 0; i < vantiro::parameters::numParameters; ++i)
            {
                const auto value = bank.getValue (program, channel, i);
                require (value >= 0.0f && value <= 1.0f);
            }
    }
}
/** The nesting depth of a tree, walked without recursion. */
int depthOf (const juce::XmlElement& root)
{
    // An explicit stack of element and depth pairs, so that a deeply nested document cannot
    // exhaust the small stack. The root counts as depth 1.
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
    int deepest = 0;

    while (! pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);

        for (auto* child : element->getChildIterator())
            pending.emplace_back (child, depth + 1);
    }

    return deepest;
}

void checkReaderLimits (const std::uint8_t* data, std::size_t size)
{
    if (const auto document = vantiro::patch::parseBytes (data, size))
        require (depthOf (*document) <= vantiro::patch::maximumNesting);
}

juce::MemoryBlock stateOf (VantiroQM5217AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

void feedPatchInput (const std::uint8_t* data, std::size_t size)
{
    // With no bytes there is no door byte; a single byte goes on with an empty payload.
    if (size == 0)
        return;

    VantiroQM5217AudioProcessor processor;
    const auto* payload = data + 1;
    const auto length = (int) (size - 1);
    checkReaderLimits (payload, (std::size_t) length);

    // Example: a first byte of 5 gives 5 % 3 = 2, the preset-document door; 0, 3, 6 and so on pick
    // host state.
    switch (data[0] % 3)
    {
        case 0: processor.setStateInformation (payload, length); break;
        case 1: processor.setCurrentProgramStateInformation (payload, length); break;
        default:
        {
            if (const auto document = vantiro::patch::parseBytes (payload, (size_t) length))
            {
                // The result is discarded: the comparison is run only so that it sees the parsed
                // document.
                processor.differsFromPatch (*document);
                processor.loadPatch (*document, true);
            }
            break;
        }
    }

    checkModel (processor);

    // Whatever was loaded must write out, read back, and write out again to the same bytes.
    const auto state = stateOf (processor);
    VantiroQM5217AudioProcessor again;
    again.setStateInformation (state.getData(), (int) state.getSize());
    checkModel (again);
    // The second save must equal the first byte for byte, so reading state back loses and changes
    // nothing.
    require (stateOf (again) == state);
}

void feedPatchInputOnSmallStack (const std::uint8_t* data, std::size_t size) { runOnSmallStack (feedPatchInput, data, size); }
