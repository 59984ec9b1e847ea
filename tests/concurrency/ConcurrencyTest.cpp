// One thread automates every parameter and switches programs while another processes blocks.
// Built under ThreadSanitizer this proves that the settings shared between the two are safe.
#include "engine/audio/ProcessingPath.h"
#include "engine/model/ParameterTable.h"
#include "engine/model/ProgramBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace params = vantiro::parameters;

namespace
{
/** What the processor does for a program change, without the host notifications. */
void selectProgram (ProgramBank& bank, int program)
{
    if (! bank.selectProgram (program))
        return;

    for (int i = 0; i < params::numParameters; ++i)
        bank.setParameter (i, bank.getValue (program, bank.getActiveChannel (program), i));
}
} // namespace

TEST (Concurrency, AutomationAndProgramChangesWhileProcessing)
{
    ProgramBank bank;
    bank.initialise();
    ProcessingPath path (bank);
    path.prepare (48000.0, 256, 120.0f);

    std::atomic<bool> done { false };
    std::atomic<long> blocks { 0 };

    std::thread audio (
        [&]
        {
            std::vector<float> left (256), right (256);
            float tempo = 120.0f;

            while (! done.load())
            {
                for (size_t i = 0; i < left.size(); ++i)
                    left[i] = right[i] = std::sin ((float) i * 0.1f);

                path.process (left.data(), right.data(), (int) left.size(), HostTime { tempo, std::nullopt });
                tempo = tempo > 200.0f ? 60.0f : tempo + 1.0f;

                for (auto sample : left)
                    ASSERT_TRUE (std::isfinite (sample));

                blocks.fetch_add (1);
            }
        });

    // Keep writing until the audio thread has processed plenty of blocks alongside.
    juce::Random random (7);
    for (int step = 0; blocks.load() < 2000; ++step)
    {
        bank.setParameter (step % params::numParameters, random.nextFloat());
        if (step % 7 == 0)
            bank.setParameter (params::tremoloType, (float) (step % 3) * 0.5f);
        if (step % 101 == 0)
            selectProgram (bank, step / 101 % ProgramBank::numPrograms);
        if (step % 53 == 0)
            bank.setActiveChannel (step % 2);
        if (step % 500 == 0)
            std::this_thread::yield();
    }

    done = true;
    audio.join();

    EXPECT_GE (blocks.load(), 2000);
}

// A host restores a project on its own thread (every program's values and preset paths) while
// the editor's timer reads the current preset's name and the audio thread plays on.
TEST (Concurrency, StateRestoreWhileTheEditorReadsPresetNames)
{
    ProgramBank bank;
    bank.initialise();
    ProcessingPath path (bank);
    path.prepare (48000.0, 128, 120.0f);

    std::atomic<bool> done { false };
    std::atomic<long> blocks { 0 }, nameReads { 0 };

    std::thread audio (
        [&]
        {
            std::vector<float> left (128), right (128);

            while (! done.load())
            {
                path.process (left.data(), right.data(), (int) left.size(), HostTime { 120.0f, std::nullopt });
                blocks.fetch_add (1);
            }
        });

    std::thread editor (
        [&]
        {
            while (! done.load())
            {
                const auto program = bank.getCurrentProgram();
                EXPECT_TRUE (bank.getPresetPath (program, bank.getActiveChannel (program)).endsWith (".dqmp"));
                bank.takeChanges();
                nameReads.fetch_add (1);
            }
        });

    // Keep restoring until all three threads have overlapped for a good while.
    for (int restore = 0; restore < 300 || blocks.load() < 500 || nameReads.load() < 2000; ++restore)
    {
        for (int program = 0; program < ProgramBank::numPrograms; ++program)
        {
            for (int channel = 0; channel < ProgramBank::numChannels; ++channel)
            {
                bank.setPresetPath (program, channel, "Folder " + juce::String (restore) + "\\Preset " + juce::String (program) + ".dqmp");

                for (int i = 0; i < params::numParameters; ++i)
                    bank.setValue (program, channel, i, (float) ((restore + i) % 10) / 10.0f);
            }
        }

        selectProgram (bank, restore % ProgramBank::numPrograms);
    }

    done = true;
    audio.join();
    editor.join();
}
