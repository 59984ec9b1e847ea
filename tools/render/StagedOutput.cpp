// What every system's staged output shares; the rest is in platform/StagedOutput<System>.cpp.
#include "StagedOutput.h"

juce::String StagedOutput::cannotWrite (const juce::String& why) const { return "cannot write " + requestedFile.getFullPathName() + ": " + why; }

bool StagedOutput::refuse (juce::String& problem, const juce::String& why) const
{
    problem = cannotWrite (why);
    return false;
}
