/*
 * Keeps twelve programs of two channels each, plus a separate array of current values that only
 * setParameter and initialise write. Selecting a program or channel changes only which stored
 * values getParameter and setParameter address. Each state change ORs a bit into the change mask
 * for views to poll, and value writes bump counters the audio thread compares. Preset paths are
 * read and written under pathLock, which the value-only methods never take.
 */
#include "ProgramBank.h"

#include "StoredPathText.h"

namespace params = vantiro::parameters;

const juce::String ProgramBank::initialPresetPath { "Init.dqmp" };

ProgramBank::ProgramBank() noexcept = default;

void ProgramBank::initialise()
{
    // The lock is held over the whole reset, so no getPresetPath call interleaves with it.
    const std::scoped_lock lock (pathLock);
    currentProgram = 0;

    for (auto& program : programs)
    {
        program.activeChannel = 0;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            program.presetPath[(size_t) channel] = initialPresetPath;

            for (int i = 0; i < numParameters; ++i)
            {
                program.values[(size_t) channel][(size_t) i] = params::defaultOf (i);
                // The current values are rewritten for every program and channel, but always with
                // the same defaults, so they end as the table's defaults.
                currentValues[(size_t) i] = params::defaultOf (i);
            }
        }
    }

    // The audio thread watches this count rather than each value, so the bump is what tells it the
    // current values changed.
    valueWrites.fetch_add (1, std::memory_order_acq_rel);
    raise (everything);
}

float ProgramBank::getParameter (int index) const noexcept
{
    if (! params::isValidIndex (index))
        return 0.0f;

    const auto& program = current();
    // Reads the stored channel value, not currentValues; after selectProgram or a channel switch
    // the two can differ until setParameter writes again.
    return program.values[(size_t) program.activeChannel.load()][(size_t) index].load (std::memory_order_relaxed);
}

void ProgramBank::setParameter (int index, float value) noexcept
{
    if (! params::isValidIndex (index))
        return;

    auto& program = current();
    program.values[(size_t) program.activeChannel.load()][(size_t) index].store (value, std::memory_order_relaxed);
    // Stored after the channel value and with release, so a reader that acquires this value also
    // sees the channel write.
    currentValues[(size_t) index].store (value, std::memory_order_release);
    valueWrites.fetch_add (1, std::memory_order_acq_rel);
    raise (parametersChanged);

    // Only tremoloType writes bump the second counter, even when the stored value is unchanged.
    if (index == params::tremoloType)
        typeWrites.fetch_add (1, std::memory_order_acq_rel);
}

bool ProgramBank::selectProgram (int index) noexcept
{
    if (! isValidProgram (index))
        return false;

    // Only the index changes: currentValues keep the previous program's values, and raising
    // everything tells views to reread.
    currentProgram = index;
    raise (everything);
    return true;
}

int ProgramBank::getActiveChannel() const noexcept { return current().activeChannel.load(); }

int ProgramBank::getActiveChannel (int program) const noexcept { return isValidProgram (program) ? programs[(size_t) program].activeChannel.load() : 0; }

void ProgramBank::setActiveChannel (int channel) noexcept { setActiveChannel (currentProgram.load(), channel); }

void ProgramBank::setActiveChannel (int program, int channel) noexcept
{
    if (! isValidProgram (program) || ! isValidChannel (channel))
        return;

    programs[(size_t) program].activeChannel = channel;
    // Each channel has its own preset: the name shown changes with the channel.
    raise (channelChanged | presetChanged);
}

void ProgramBank::copyChannel (int fromChannel, int toChannel) noexcept
{
    if (! isValidChannel (fromChannel) || ! isValidChannel (toChannel))
        return;

    auto& values = current().values;

    // Each value is a separate atomic load and store; no change bit is raised and currentValues
    // and the counters are left untouched.
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) toChannel][(size_t) i] = values[(size_t) fromChannel][(size_t) i].load();
}

float ProgramBank::getValue (int program, int channel, int index) const noexcept
{
    if (! isValidProgram (program) || ! isValidChannel (channel) || ! params::isValidIndex (index))
        return 0.0f;

    return programs[(size_t) program].values[(size_t) channel][(size_t) index].load();
}

void ProgramBank::setValue (int program, int channel, int index, float value) noexcept
{
    if (isValidProgram (program) && isValidChannel (channel) && params::isValidIndex (index))
        programs[(size_t) program].values[(size_t) channel][(size_t) index] = value;
}

juce::String ProgramBank::getPresetPath (int program, int channel) const
{
    if (! isValidProgram (program) || ! isValidChannel (channel))
        return {};

    const std::scoped_lock lock (pathLock);
    return programs[(size_t) program].presetPath[(size_t) channel];
}

void ProgramBank::setPresetPath (int program, int channel, const juce::String& path)
{
    if (! isValidProgram (program) || ! isValidChannel (channel))
        return;

    // The replacement runs before the lock is taken, so the lock covers only the assignment; a
    // path holding a tab comes back with U+FFFD in its place.
    auto storable = vantiro::storedpath::withUnstorableReplaced (path);
    {
        const std::scoped_lock lock (pathLock);
        programs[(size_t) program].presetPath[(size_t) channel] = std::move (storable);
    }

    raise (presetChanged);
}
