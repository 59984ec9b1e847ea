/*
 * Differs from its base only in taking its parent's modal state while shown.
 */
#include "DravonOverwriteComponent2.h"

DravonOverwriteComponent2::DravonOverwriteComponent2 (const juce::String& componentName)
    : DravonOverwriteComponent (componentName)
{
    setRestoreParentModal (true);
}

DravonOverwriteComponent2::~DravonOverwriteComponent2() = default;
