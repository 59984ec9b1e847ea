#pragma once

#include "DravonAlertComponent.h"

#include <functional>

/** The question "overwrite this preset?": OK runs the overwrite its owner asked for.

    The panel closes before it calls back, so that a failure reported while saving (shown in the
    editor's alert) ends up in front of everything and keeps the input.
*/
class DravonOverwriteComponent : public DravonAlertComponent
{
public:
    explicit DravonOverwriteComponent (const juce::String& componentName);
    ~DravonOverwriteComponent() override;

    /** Shows the question; OK calls overwrite, Cancel only closes the panel. */
    void ask (const juce::String& question, std::function<void()> overwrite);

    /** The panel as the question a save sequence asks (PresetNavigator::Question); it asks
        nothing once the panel is gone. */
    std::function<void (const juce::String& question, std::function<void()> overwrite)> asQuestion();

    void okButtonClicked() override;
    void cancelButtonClicked() override;

private:
    std::function<void()> overwriteAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOverwriteComponent)
};
