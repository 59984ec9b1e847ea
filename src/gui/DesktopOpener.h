#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

/** Opens a file or a web address with the desktop's own program for it (the manual in the PDF
    viewer, the maker's site in the browser) and says when none could.

    The opener (xdg-open, else gio) is started with the target as one argument of its own:
    no shell ever sees a path or an address, so blanks, quotes or "$(...)" in them are just
    characters. It runs detached from the plug-in, through an intermediate process that ends
    at once and is reaped at once: whatever the opener does and however long it runs, no
    process of ours is left behind as a zombie, and the host's own children are left alone.
    Its exit status comes back through a pipe, read on the message thread by a timer
    (platform/DesktopOpenerPosix.cpp). On Windows the shell opens it (ShellExecuteW, the target
    as one argument) and says at once when it cannot (platform/DesktopOpenerWindows.cpp).
*/
class DesktopOpener : private juce::Timer
{
public:
    DesktopOpener();
    ~DesktopOpener() override;

    /** Starts the opener. onFailure runs on the message thread when there is no opener, it
        cannot be started, or it reports within watchMilliseconds that it could not open the
        target; a failure reported later (a browser that ran for an hour) is not taken for one. */
    void open (const juce::String& target, std::function<void()> onFailure);

    /** The openers tried in turn, each a program and its first arguments; the first one found
        on the PATH (or given with its path) is used. Not on Windows, where the shell opens. */
    void setOpeners (std::vector<juce::StringArray> candidates);

    static constexpr int watchMilliseconds = 10000;

private:
    struct Watch
    {
        int statusPipe = -1;
        juce::uint32 startedAt = 0;
        std::function<void()> onFailure;
    };

    void timerCallback() override;
    /** False when the watch is over (an answer came or the time ran out). */
    bool check (Watch& watch);

    std::vector<juce::StringArray> openers;
    std::vector<Watch> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopOpener)
};
