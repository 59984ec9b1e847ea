#pragma once

// Drives panels the way a user does, without a desktop window: a click or a key press only
// lands where the real event dispatch would deliver it (visible, enabled, not blocked by a
// modal component), and asynchronous work (triggerClick, Return, text-change messages, the
// file list's thread, the 200 ms timers) runs through the message loop.

#include "common/MouseEvents.h"
#include "core/VantiroQM5217AudioProcessor.h"
#include "engine/storage/PresetLocations.h"
#include "presets/DravonFolderFirstList.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace juce
{
// The toolkit's own message pump (its modal loops are switched off in the plug-in).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace panel_test
{
/** Runs the message loop for a while: async clicks, key messages, timers, the file list. */
inline void pump (int milliseconds = 30)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Visible all the way up: what a peer would show. */
inline bool isShown (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return true;
}

inline bool canTakeInput (const juce::Component& component)
{
    return isShown (component) && component.isEnabled() && ! component.isCurrentlyBlockedByAnotherModalComponent();
}

inline juce::MouseEvent mouseEventFor (juce::Component& component, int clicks = 1)
{
    return test_input::leftButtonAt (component, component.getLocalBounds().getCentre().toFloat(), clicks);
}

/** A left click in the middle of the component; false when the click could not reach it. */
inline bool click (juce::Component& component)
{
    if (! canTakeInput (component))
        return false;

    const auto event = mouseEventFor (component);
    component.mouseDown (event);
    component.mouseUp (event);
    pump();
    return true;
}

inline bool press (juce::Component& component, const juce::KeyPress& key)
{
    if (! canTakeInput (component))
        return false;

    component.keyPressed (key);
    pump();
    return true;
}

inline bool type (juce::TextEditor& editor, const juce::String& text)
{
    if (! canTakeInput (editor))
        return false;

    for (auto c : text)
        editor.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));

    pump();
    return true;
}

/** Puts a component in a window of its own on the (virtual) display for the scope's lifetime,
    so that keyboard focus and key routing work as they do for a user. */
class OnScreen
{
public:
    explicit OnScreen (juce::Component& windowContent)
        : content (windowContent)
    {
        content.addToDesktop (0);
        content.setVisible (true);

        // Focus can only go to a window the X server has mapped.
        for (int i = 0; i < 100 && ! isMapped(); ++i)
            pump (10);
    }

    ~OnScreen() { content.removeFromDesktop(); }

private:
    bool isMapped()
    {
        content.grabKeyboardFocus();
        auto* peer = content.getPeer();
        return peer != nullptr && peer->isFocused();
    }

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (OnScreen)
};

/** A key as the window delivers it: to the component with the keyboard focus and then up
    through its parents; a modal component takes the keys meant for what it blocks. */
inline bool pressInWindow (juce::Component& windowContent, const juce::KeyPress& key)
{
    auto* peer = windowContent.getPeer();
    if (peer == nullptr)
        return false;

    const auto used = peer->handleKeyPress (key);
    pump (60);
    return used;
}

inline const juce::KeyPress returnKey { juce::KeyPress::returnKey };
inline const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };

inline juce::TextEditor* nameBoxOf (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
            return box;

    return nullptr;
}

/** Waits until the browser's listing thread has read its folder and the list shows it. */
inline void waitForListing (juce::FileBrowserComponent& browser)
{
    auto& list = browser.getDisplayComponent()->directoryContentsList;

    for (int i = 0; i < 200 && list.isStillLoading(); ++i)
        pump (15);

    pump (60);
}

/** The list the user sees in the browser: ours, which stands in for the toolkit's. */
inline DravonFolderFirstList* shownListOf (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* list = dynamic_cast<DravonFolderFirstList*> (child); list != nullptr && list->isVisible())
            return list;

    return nullptr;
}

/** The component that draws a row of a list and takes its clicks, while the row is in view. */
inline juce::Component* rowComponentOf (juce::ListBox& list, int row)
{
    auto* rows = list.getViewport()->getViewedComponent();
    const auto y = row * list.getRowHeight() + list.getRowHeight() / 2;
    auto* found = rows != nullptr ? rows->getComponentAt (rows->getWidth() / 2, y) : nullptr;
    return found != rows ? found : nullptr;
}

/** The names the browser's list shows, top to bottom. */
inline juce::StringArray listedNames (juce::FileBrowserComponent& browser)
{
    waitForListing (browser);
    juce::StringArray names;

    if (auto* shown = shownListOf (browser))
    {
        for (int row = 0; row < shown->getNumRows(); ++row)
            names.add (shown->getFile (row).getFileName());

        return names;
    }

    auto& list = browser.getDisplayComponent()->directoryContentsList;
    for (int i = 0; i < list.getNumFiles(); ++i)
        names.add (list.getFile (i).getFileName());

    return names;
}

/** A full disk for the scope's lifetime: no file written grows past a few bytes. Works for
    root too, which read-only folders would not stop. */
class DiskFull
{
public:
    DiskFull()
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = 16;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~DiskFull()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DiskFull)
};

/** A scratch documents folder: HOME points at it for the test's lifetime. */
class ScratchHome : public testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::createTempFile ("vantiro-panels-home");
        ASSERT_TRUE (home.createDirectory());
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        root = vantiro::presetFolder();
        ASSERT_TRUE (root.isAChildOf (home)) << root.getFullPathName();
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override
    {
        // Folders made read-only by a test must be writable again to be removed.
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findDirectories))
            entry.getFile().setReadOnly (false);
        home.setReadOnly (false);
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File home, root;
    juce::String previousHome;
};

/** What a running editor would make of the file at the moment: its text, or "" when missing. */
inline juce::String contentOf (const juce::File& file) { return file.existsAsFile() ? file.loadFileAsString() : juce::String(); }

/** The build folder (where CMakeCache.txt is), found from the test program's own location. */
inline juce::File buildFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    while (! folder.getChildFile ("CMakeCache.txt").existsAsFile() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    return folder;
}

inline juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = buildFolder().getChildFile ("screenshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace panel_test
