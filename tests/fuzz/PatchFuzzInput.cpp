#include "PatchFuzzInput.h"

#include "core/ParameterTable.h"
#include "core/PatchDocument.h"
#include "core/VantiroQM5217AudioProcessor.h"

#include <cstdlib>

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
} // namespace

void feedPatchInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;

    VantiroQM5217AudioProcessor processor;
    const auto* payload = data + 1;
    const auto length = (int) (size - 1);

    switch (data[0] % 3)
    {
        case 0: processor.setStateInformation (payload, length); break;
        case 1: processor.setCurrentProgramStateInformation (payload, length); break;
        default:
        {
            if (const auto document = vantiro::patch::parseBytes (payload, (size_t) length))
            {
                processor.differsFromPatch (*document);
                processor.loadPatch (*document, true);
            }
            break;
        }
    }

    checkModel (processor);

    // Whatever was loaded must write out and read back.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    VantiroQM5217AudioProcessor again;
    again.setStateInformation (state.getData(), (int) state.getSize());
    checkModel (again);
}
