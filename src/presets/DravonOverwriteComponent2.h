#pragma once

#include "DravonOverwriteComponent.h"

/** The overwrite question of the preset save browser, shown over the browser: it borrows the
    browser's modal state and gives it back when it closes. The browser's overwrite action closes
    the browser after a successful save; after a failed one the browser stays open so that
    another name can be chosen.
*/
class DravonOverwriteComponent2 : public DravonOverwriteComponent
{
public:
    explicit DravonOverwriteComponent2 (const juce::String& componentName);
    ~DravonOverwriteComponent2() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonOverwriteComponent2)
};
