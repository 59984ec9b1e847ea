#pragma once

#include "ParameterTable.h"
#include "ProgramSlot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

/** The processor's settings: twelve programs of two channels, the current program, and the
    current values that the audio thread reads.

    Any thread may write parameters (hosts automate from the audio thread, the editor from the
    message thread); every shared value is an atomic, so a change lands whole at the next block.
    The preset paths are shared by the host's and the message thread and guarded by a lock that
    the audio thread never needs.
*/
class ProgramBank
{
public:
    static constexpr int numPrograms = 12;
    static constexpr int numChannels = ProgramSlot::numChannels;
    static constexpr int numParameters = vantiro::parameters::numParameters;

    ProgramBank() noexcept;

    /** Every program and channel back to the defaults with the preset path "Init.dqmp". */
    void initialise();

    /** The value of a parameter in the active channel of the current program; 0 for a bad index. */
    float getParameter (int index) const noexcept;

    /** Stores a value unchanged into the active channel and the current values and raises
        parametersChanged; a bad index is ignored. */
    void setParameter (int index, float value) noexcept;

    /** The value the audio thread works with. */
    float getCurrentValue (int index) const noexcept
    {
        return vantiro::parameters::isValidIndex (index) ? currentValues[(size_t) index].load (std::memory_order_acquire) : 0.0f;
    }

    /** Counts the writes of the values the audio thread works with: while it stands still, none
        of them has changed. */
    std::uint32_t getValueWriteCount() const noexcept { return valueWrites.load (std::memory_order_acquire); }

    /** Counts the writes of the tremolo type: each one restarts the type-change delay. */
    std::uint32_t getTypeWriteCount() const noexcept { return typeWrites.load (std::memory_order_acquire); }

    int getCurrentProgram() const noexcept { return currentProgram.load(); }

    /** The instance's beat lock: while on, a synced tremolo takes its LFO's phase from the song
        position of a playing host. It belongs to the project, not to the sound: the full state
        keeps it, presets do not. */
    bool isBeatLocked() const noexcept { return beatLocked.load (std::memory_order_acquire); }
    void setBeatLocked (bool on) noexcept { beatLocked.store (on, std::memory_order_release); }

    /** Makes a program current without passing its values on; false for an index outside 0...11. */
    bool selectProgram (int index) noexcept;

    int getActiveChannel() const noexcept;
    int getActiveChannel (int program) const noexcept;

    /** Sets the active channel of the current program (0 or 1; anything else is ignored). */
    void setActiveChannel (int channel) noexcept;
    void setActiveChannel (int program, int channel) noexcept;

    /** Copies the nine values of the current program from one channel to the other. */
    void copyChannel (int fromChannel, int toChannel) noexcept;

    /** A stored value of any program and channel; 0 for an index out of range. */
    float getValue (int program, int channel, int index) const noexcept;
    void setValue (int program, int channel, int index, float value) noexcept;

    /** The preset file a channel was last loaded from or saved to, in the stored form. The host
        restores state on its own thread while the editor reads paths on the message thread, so
        paths are copied in and out under a lock (never taken on the audio thread). */
    juce::String getPresetPath (int program, int channel) const;

    /** Stores a path; characters no saved document could carry are replaced (see StoredPathText.h). */
    void setPresetPath (int program, int channel, const juce::String& path);

    static bool isValidProgram (int program) noexcept { return program >= 0 && program < numPrograms; }
    static bool isValidChannel (int channel) noexcept { return channel == 0 || channel == 1; }

    /** What changed since a view last looked. The bank raises these itself whenever its state
        changes (on any thread, the audio thread included, so they are plain atomic bits rather
        than callbacks); a view polls them with takeChanges on its own timer. */
    enum Change : std::uint32_t
    {
        parametersChanged = 1,
        presetChanged = 2,
        channelChanged = 4,
        everything = parametersChanged | presetChanged | channelChanged
    };

    /** The changes since the last call, cleared. */
    std::uint32_t takeChanges() noexcept { return changes.exchange (0, std::memory_order_acq_rel); }

    static const juce::String initialPresetPath;

private:
    void raise (std::uint32_t change) noexcept { changes.fetch_or (change, std::memory_order_acq_rel); }

    ProgramSlot& current() noexcept { return programs[(size_t) currentProgram.load()]; }
    const ProgramSlot& current() const noexcept { return programs[(size_t) currentProgram.load()]; }

    std::array<ProgramSlot, numPrograms> programs;
    std::atomic<int> currentProgram { 0 };
    std::array<std::atomic<float>, numParameters> currentValues {};
    std::atomic<std::uint32_t> typeWrites { 0 };
    std::atomic<std::uint32_t> valueWrites { 0 };
    std::atomic<bool> beatLocked { false };
    std::atomic<std::uint32_t> changes { 0 };
    mutable std::mutex pathLock;

    JUCE_DECLARE_NON_COPYABLE (ProgramBank)
};
