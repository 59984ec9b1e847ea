#pragma once

#include "engine/storage/platform/NativeFile.h"

#include <juce_core/juce_core.h>

/** Writes to a descriptor it does not own, checking every write: the audio writers ignore the
    result of some of theirs (the final header), so failures are kept in a record the owner of
    the descriptor reads after the writer is gone. */
class DescriptorOutputStream final : public juce::OutputStream
{
public:
    struct Record
    {
        bool failed = false;
        int error = 0;       // errno of the failure (a Windows error code on Windows)
        juce::int64 end = 0; // one past the last byte written: what the file's size must be
    };

    DescriptorOutputStream (vantiro::presets::NativeHandle fd, Record& record);

    void flush() override {}
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    const vantiro::presets::NativeHandle fd;
    Record& record;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptorOutputStream)
};
