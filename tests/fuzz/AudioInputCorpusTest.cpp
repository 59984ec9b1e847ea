// Every audio-input seed and every input the fuzzer ever crashed on, replayed in the normal test run.
#include "fuzz/AudioInputFuzzInput.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (AudioInputFuzzCorpus, EverySeedAndRegressionOpensSafely)
{
    const juce::File root (VANTIRO_FUZZ_FOLDER);
    int inputs = 0;

    for (const auto* folder : { "audio-input-corpus", "regressions/audio-input" })
    {
        for (const auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, false))
        {
            SCOPED_TRACE (file.getFileName().toStdString());
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes));
            feedAudioInputOnSmallStack (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            ++inputs;
        }
    }

    EXPECT_GT (inputs, 0) << "the seed corpus is missing";
}
