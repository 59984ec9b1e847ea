#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal hand-over shared by every in-editor panel.

    JUCE 7 runs plug-ins without modal loops: a panel is modal through the component manager
    only. A panel shown over another modal panel can borrow its parent's modal state and hand
    it back on closing, so that at every moment exactly one panel of a chain takes input.
*/
namespace vantiro::panels
{
/** Makes the panel the front modal component; with borrowFromParent the parent leaves its own
    modal state first. */
void enterPanelModalState (juce::Component& panel, bool borrowFromParent);

/** Ends the panel's modal state; with returnToParent the parent becomes modal again. */
void exitPanelModalState (juce::Component& panel, bool returnToParent);

/** Runs the action of a pop-up menu's choice once the menu's window is gone.

    The toolkit calls a menu's callback while the window of the menu that was chosen from is
    still on screen (it deletes it right after). Whatever the choice repaints meanwhile (a new
    preset's controls, a panel) is drawn under that window, and under X11 the region it leaves
    can then keep showing the closed menu until something else repaints there (seen with a
    window manager and without). Acted on a message later, the window is gone first; and since
    without a window manager the server's note that the region needs painting can still come
    too early to count, the window the menu was opened from is painted afresh once more a
    moment later. */
void afterMenuHasClosed (juce::Component& openedFrom, std::function<void()> action);
} // namespace vantiro::panels
