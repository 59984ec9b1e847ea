#include "DirectLv2Run.h"

#include "core/VantiroQM5217AudioProcessor.h"

#include <algorithm>

DirectLv2Run::DirectLv2Run (VantiroQM5217AudioProcessor& processorToRun, const PortNumbers& portNumbers, std::uint32_t sequenceType)
    : processor (processorToRun),
      numbers (portNumbers),
      sequence (sequenceType),
      isStereo (processorToRun.getTotalNumInputChannels() == (int) numChannels && processorToRun.getTotalNumOutputChannels() == (int) numChannels)
{
    processor.addListener (this);
}

DirectLv2Run::~DirectLv2Run() { processor.removeListener (this); }

void DirectLv2Run::connect (std::uint32_t port, void* data) noexcept
{
    // The toolkit's own instance reads each port through the pointer type it declares.
    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
    {
        if (port == numbers.audioInputs[channel])
            audioInputs[channel] = static_cast<const float*> (data);

        if (port == numbers.audioOutputs[channel])
            audioOutputs[channel] = static_cast<float*> (data);
    }

    if (port == numbers.eventInput)
        eventInput = static_cast<const LV2_Atom_Sequence*> (data);
    else if (port == numbers.eventOutput)
        eventOutput = static_cast<LV2_Atom_Sequence*> (data);
    else if (port == numbers.latency)
        latency = static_cast<float*> (data);
    else if (port == numbers.freeWheeling)
        freeWheeling = static_cast<const float*> (data);
    else if (port == numbers.enabled)
        enabled = static_cast<const float*> (data);

    // Hosts connect rarely and run often: what the connections allow is worked out here.
    requiredPortsConnected = requiredPortsAreConnected();
    audioPortsUsable = requiredPortsConnected && ! anOutputOverwritesTheOtherInput();
}

bool DirectLv2Run::tryRun (std::uint32_t numSamples) noexcept
{
    const auto freeWheelingNow = controlValue (freeWheeling, 0.0f) > 0.5f;
    const auto notificationsNow = notifications.load (std::memory_order_acquire);

    if (canRunHere (freeWheelingNow, notificationsNow))
    {
        runHere (numSamples);
        return true;
    }

    // The toolkit's run tells the processor this switch and sends the host everything noted up
    // to here; what is noted while it runs is newer and sends the next block to it again.
    toolkitHasRun = true;
    freeWheelingThen = freeWheelingNow;
    notificationsThen = notificationsNow;
    return false;
}

void DirectLv2Run::refuse (std::uint32_t numSamples) noexcept
{
    for (auto* out : audioOutputs)
        if (out != nullptr)
            std::fill (out, out + numSamples, 0.0f);

    if (eventOutputHasRoom())
        writeNoEvents();
}

bool DirectLv2Run::requiredPortsAreConnected() const noexcept
{
    const auto connected = [] (const float* port) { return port != nullptr; };

    return std::all_of (audioInputs.begin(), audioInputs.end(), connected) && std::all_of (audioOutputs.begin(), audioOutputs.end(), connected) &&
           eventOutput != nullptr;
}

bool DirectLv2Run::eventOutputHasRoom() const noexcept { return eventOutput != nullptr && eventOutput->atom.size >= sizeof (LV2_Atom_Sequence_Body); }

bool DirectLv2Run::canRunHere (bool freeWheelingNow, std::uint32_t notificationsNow) const noexcept
{
    return toolkitHasRun && isStereo && freeWheelingNow == freeWheelingThen && notificationsNow == notificationsThen &&
           controlValue (enabled, 1.0f) > 0.5f // the toolkit runs the processor's bypass otherwise
           && audioPortsUsable && eventOutputHasRoom() && ! hasInputEvents() && ! processor.isSuspended();
}

bool DirectLv2Run::hasInputEvents() const noexcept
{
    // The toolkit reads events only from a sequence.
    return eventInput != nullptr && eventInput->atom.type == sequence && eventInput->atom.size > sizeof (LV2_Atom_Sequence_Body);
}

bool DirectLv2Run::anOutputOverwritesTheOtherInput() const noexcept
{
    // One channel's output written over the other's input before that is read: the toolkit,
    // which copies every input first, takes such a host.
    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
        for (std::uint32_t other = 0; other < numChannels; ++other)
            if (other != channel && audioInputs[other] == audioOutputs[channel])
                return true;

    return false;
}

void DirectLv2Run::runHere (std::uint32_t numSamples) noexcept
{
    const auto length = static_cast<int> (std::min<std::uint32_t> (numSamples, 1u << 30));

    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
        if (audioInputs[channel] != audioOutputs[channel])
            std::copy (audioInputs[channel], audioInputs[channel] + length, audioOutputs[channel]);

    processor.processStereoInPlace (audioOutputs[0], audioOutputs[1], length);
    writeNoEvents();

    if (latency != nullptr)
        *latency = (float) processor.getLatencySamples();
}

void DirectLv2Run::writeNoEvents() noexcept
{
    // An empty sequence, as the toolkit writes when it has nothing to say.
    eventOutput->atom.type = sequence;
    eventOutput->atom.size = sizeof (LV2_Atom_Sequence_Body);
    eventOutput->body.unit = 0;
    eventOutput->body.pad = 0;
}
