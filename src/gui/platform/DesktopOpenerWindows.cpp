#include "gui/DesktopOpener.h"

#include <windows.h>

#include <shellapi.h>

// Windows opens a document or an address with the program the user chose for it through the
// shell itself: ShellExecuteW takes the target as one argument, with no command line that could
// be misread, and starts nothing of ours that could be left behind. Its answer is known at once,
// so nothing is watched.

DesktopOpener::DesktopOpener() = default;

DesktopOpener::~DesktopOpener() { stopTimer(); }

void DesktopOpener::setOpeners (std::vector<juce::StringArray> candidates) { openers = std::move (candidates); }

void DesktopOpener::open (const juce::String& target, std::function<void()> onFailure)
{
    const auto result = ::ShellExecuteW (nullptr, L"open", target.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL);

    // Anything up to 32 is an error code: no program for the kind of file, a file not found ...
    if (reinterpret_cast<INT_PTR> (result) <= 32 && onFailure != nullptr)
        juce::MessageManager::callAsync (std::move (onFailure));
}

bool DesktopOpener::check (Watch&) { return false; }

void DesktopOpener::timerCallback() { stopTimer(); }
