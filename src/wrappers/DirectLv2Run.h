#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/atom/atom.h>

class VantiroQM5217AudioProcessor;

/** The LV2 run call for the blocks that need nothing but their audio processed.

    On every block the toolkit's LV2 instance copies both channels into a buffer of its own,
    walks the host's events, takes the processor's callback lock, copies the result back and
    writes its messages to the host. A block that brings no events, while the plug-in has told
    its listeners nothing since the toolkit's last run and the host's switches stand as they did
    then, needs none of that: it is processed here, in the host's buffers, with the same
    result. Every other block is the toolkit's, which stays the only reader of the host's events
    and the only writer of messages to the host.

    It knows no port order of its own: the entry point gives it the toolkit's numbers, taken from
    the toolkit's own numbering (CheckedLv2Entry.cpp). That the two runs write the same, bit for
    bit, is tested on the built plug-in (tests/hosting/Lv2RunEquivalenceTest.cpp).
*/
class DirectLv2Run : private juce::AudioProcessorListener
{
public:
    static constexpr std::uint32_t numChannels = 2;

    /** Where the toolkit's LV2 instance expects each port a host connects. */
    struct PortNumbers
    {
        std::array<std::uint32_t, numChannels> audioInputs, audioOutputs;
        std::uint32_t eventInput, eventOutput, latency, freeWheeling, enabled;
    };

    DirectLv2Run (VantiroQM5217AudioProcessor& processorToRun, const PortNumbers& numbers, std::uint32_t sequenceType);
    ~DirectLv2Run() override;

    DirectLv2Run (const DirectLv2Run&) = delete;
    DirectLv2Run& operator= (const DirectLv2Run&) = delete;

    /** Notes where a port's data lives (the toolkit must be told as well). */
    void connect (std::uint32_t port, void* data) noexcept;

    /** Runs the block when it needs nothing else; false when the toolkit must run it, which the
        caller then does at once. */
    bool tryRun (std::uint32_t numSamples) noexcept;

    /** A host that leaves an audio port or the event output unconnected breaks the LV2 rules,
        and the toolkit's run would write through the null pointer. Such a block is refused
        here: silence in the outputs that are connected, no events, and true. */
    bool refuseWithoutRequiredPorts (std::uint32_t numSamples) noexcept
    {
        if (requiredPortsConnected)
            return false;

        refuse (numSamples);
        return true;
    }

private:
    void refuse (std::uint32_t numSamples) noexcept;
    bool canRunHere (bool freeWheelingNow, std::uint32_t notificationsNow) const noexcept;
    bool hasInputEvents() const noexcept;
    bool requiredPortsAreConnected() const noexcept;
    bool anOutputOverwritesTheOtherInput() const noexcept;
    bool eventOutputHasRoom() const noexcept;
    void runHere (std::uint32_t numSamples) noexcept;
    void writeNoEvents() noexcept;

    static float controlValue (const float* port, float ifUnconnected) noexcept { return port != nullptr ? *port : ifUnconnected; }

    void noteNotification() noexcept { notifications.fetch_add (1, std::memory_order_acq_rel); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { noteNotification(); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { noteNotification(); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { noteNotification(); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { noteNotification(); }

    VantiroQM5217AudioProcessor& processor;
    const PortNumbers numbers;
    const std::uint32_t sequence; // the host's URID of an atom sequence
    const bool isStereo;

    // Where the host connected each port; null until it does.
    std::array<const float*, numChannels> audioInputs {};
    std::array<float*, numChannels> audioOutputs {};
    const LV2_Atom_Sequence* eventInput = nullptr;
    LV2_Atom_Sequence* eventOutput = nullptr;
    float* latency = nullptr;
    const float* freeWheeling = nullptr;
    const float* enabled = nullptr;

    // What the connections allow, as of the last connect.
    bool requiredPortsConnected = false;
    bool audioPortsUsable = false;

    // What the processor has told its listeners (the toolkit among them), counted on any thread.
    std::atomic<std::uint32_t> notifications { 0 };

    // The state of things when the toolkit last ran a block.
    bool toolkitHasRun = false;
    bool freeWheelingThen = false;
    std::uint32_t notificationsThen = 0;
};
