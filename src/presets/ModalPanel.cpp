/*
 * Helpers that pass modal state between a panel and its parent, and delay a menu's action until
 * the menu's window is gone.
 */
#include "ModalPanel.h"

namespace vantiro::panels
{
void enterPanelModalState (juce::Component& panel, bool borrowFromParent)
{
    // The parent leaves its modal state before the panel takes one, so the two are never modal at
    // once.
    if (auto* parent = panel.getParentComponent(); borrowFromParent && parent != nullptr && parent->isCurrentlyModal (false))
        parent->exitModalState (1);

    if (! panel.isCurrentlyModal (false))
        panel.enterModalState (true);
}

void exitPanelModalState (juce::Component& panel, bool returnToParent)
{
    panel.exitModalState (1);

    if (auto* parent = panel.getParentComponent(); returnToParent && parent != nullptr && ! parent->isCurrentlyModal (false))
        parent->enterModalState (true);
}

void afterMenuHasClosed (juce::Component& openedFrom, std::function<void()> action)
{
    // Posted as a message, the action runs only after the menu callback returns and the menu
    // window has been deleted.
    juce::MessageManager::callAsync (std::move (action));

    constexpr int afterTheServerHasCaughtUp = 100;
    juce::Timer::callAfterDelay (afterTheServerHasCaughtUp,
                                 [window = juce::Component::SafePointer<juce::Component> (openedFrom.getTopLevelComponent())]
                                 {
                                     if (window != nullptr)
                                         window->repaint();
                                 });
}
} // namespace vantiro::panels
