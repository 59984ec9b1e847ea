#include "DirectLv2Run.h"

#include "core/VantiroQM5217AudioProcessor.h"

#include <lv2/atom/atom.h>

#include <algorithm>

DirectLv2Run::DirectLv2Run (VantiroQM5217AudioProcessor& processorToRun, std::uint32_t sequenceType)
    : processor (processorToRun),
      sequence (sequenceType),
      isStereo (processorToRun.getTotalNumInputChannels() == (int) numChannels && processorToRun.getTotalNumOutputChannels() == (int) numChannels)
{
    processor.addListener (this);
}

DirectLv2Run::~DirectLv2Run() { processor.removeListener (this); }

void DirectLv2Run::connect (std::uint32_t port, void* data) noexcept
{
    if (port < numPorts)
        ports[port] = data;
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

bool DirectLv2Run::refuseWithoutRequiredPorts (std::uint32_t numSamples) noexcept
{
    if (requiredPortsAreConnected())
        return false;

    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
        if (auto* out = audioPort (numChannels + channel))
            std::fill (out, out + numSamples, 0.0f);

    if (eventOutputHasRoom())
        writeNoEvents();

    return true;
}

bool DirectLv2Run::requiredPortsAreConnected() const noexcept
{
    for (std::uint32_t port = 0; port < 2 * numChannels; ++port)
        if (ports[port] == nullptr)
            return false;

    return ports[eventOutput] != nullptr;
}

bool DirectLv2Run::eventOutputHasRoom() const noexcept
{
    const auto* events = static_cast<const LV2_Atom_Sequence*> (ports[eventOutput]);
    return events != nullptr && events->atom.size >= sizeof (LV2_Atom_Sequence_Body);
}

bool DirectLv2Run::canRunHere (bool freeWheelingNow, std::uint32_t notificationsNow) const noexcept
{
    return toolkitHasRun && isStereo && freeWheelingNow == freeWheelingThen && notificationsNow == notificationsThen &&
           controlValue (enabled, 1.0f) > 0.5f // the toolkit runs the processor's bypass otherwise
           && ! hasInputEvents() && audioPortsAreUsable() && ! processor.isSuspended();
}

float DirectLv2Run::controlValue (Port port, float ifUnconnected) const noexcept
{
    const auto* value = static_cast<const float*> (ports[port]);
    return value != nullptr ? *value : ifUnconnected;
}

bool DirectLv2Run::hasInputEvents() const noexcept
{
    // The toolkit reads events only from a sequence.
    const auto* events = static_cast<const LV2_Atom_Sequence*> (ports[eventInput]);
    return events != nullptr && events->atom.type == sequence && events->atom.size > sizeof (LV2_Atom_Sequence_Body);
}

bool DirectLv2Run::audioPortsAreUsable() const noexcept
{
    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = audioPort (channel);
        const auto* out = audioPort (numChannels + channel);

        if (in == nullptr || out == nullptr)
            return false;

        // One channel's output written over the other's input before that is read: the
        // toolkit, which copies every input first, takes such a host.
        for (std::uint32_t other = 0; other < numChannels; ++other)
            if (other != channel && audioPort (other) == out)
                return false;
    }

    return eventOutputHasRoom();
}

void DirectLv2Run::runHere (std::uint32_t numSamples) noexcept
{
    const auto length = static_cast<int> (std::min<std::uint32_t> (numSamples, 1u << 30));

    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = audioPort (channel);
        auto* out = audioPort (numChannels + channel);

        if (in != out)
            std::copy (in, in + length, out);
    }

    processor.processStereoInPlace (audioPort (numChannels), audioPort (numChannels + 1), length);
    writeNoEvents();

    if (auto* latencyValue = static_cast<float*> (ports[latency]))
        *latencyValue = (float) processor.getLatencySamples();
}

void DirectLv2Run::writeNoEvents() noexcept
{
    // An empty sequence, as the toolkit writes when it has nothing to say.
    auto& events = *static_cast<LV2_Atom_Sequence*> (ports[eventOutput]);
    events.atom.type = sequence;
    events.atom.size = sizeof (LV2_Atom_Sequence_Body);
    events.body.unit = 0;
    events.body.pad = 0;
}
