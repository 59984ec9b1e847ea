/*
 * Keeps one pending overwrite action between ask and the user's answer. ask stores it and opens
 * the OK/Cancel panel, OK hides the panel before running the action once, and Cancel drops it
 * unrun. asQuestion hands out ask as a callable that a save sequence can hold without keeping the
 * panel alive.
 */
#include "DravonOverwriteComponent.h"

#include <utility>

DravonOverwriteComponent::DravonOverwriteComponent (const juce::String& componentName)
    : DravonAlertComponent (componentName)
{
    setMessage ({});
}

DravonOverwriteComponent::~DravonOverwriteComponent() = default;

void DravonOverwriteComponent::ask (const juce::String& question, std::function<void()> overwrite)
{
    // Replaces any action left over from an earlier question.
    overwriteAction = std::move (overwrite);
    setMessage (question);
    showPanel (okAndCancel, warningIcon);
}

std::function<void (const juce::String&, std::function<void()>)> DravonOverwriteComponent::asQuestion()
{
    return [safeThis = juce::Component::SafePointer<DravonOverwriteComponent> (this)] (const juce::String& question, std::function<void()> overwrite)
    {
        if (safeThis != nullptr)
            safeThis->ask (question, std::move (overwrite));
    };
}

void DravonOverwriteComponent::okButtonClicked()
{
    hidePanel();

    // Taken out first: the action may ask again, which sets a new one.
    if (auto action = std::exchange (overwriteAction, nullptr))
        action();
}

void DravonOverwriteComponent::cancelButtonClicked()
{
    overwriteAction = nullptr;
    hidePanel();
}
