#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small "BEAT" mark beside SYNC that shows the rate is locked to the host's beat (an
    option of the FILE menu, not a switch on the pedal, so nothing else would show it). It takes
    no clicks.
*/
class BeatLockMark : public juce::Component
{
public:
    BeatLockMark();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatLockMark)
};
