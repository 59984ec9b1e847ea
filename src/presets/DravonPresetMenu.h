#pragma once

#include "DravonOptionMenuTree.h"

class PresetManager;
class PresetNavigator;

/** The preset selector in the editor's top bar: the library as a menu tree and the current
    preset's name, with a "*" when the values no longer match the file.

    It draws a PresetNavigator's cursor (the processor's, once attached) and forwards to it:
    the load, compare and save operations are the navigator's over this menu's cursor, and the
    preset manager carries them out and reports their problems.
*/
class DravonPresetMenu : public DravonOptionMenuTree
{
public:
    explicit DravonPresetMenu (const juce::String& componentName);
    ~DravonPresetMenu() override;

    /** Shows the navigator's cursor from now on (the navigator must outlive the menu). */
    void attachTo (PresetNavigator& navigator);
    using DravonOptionMenuTree::attachTo;

    virtual void markModified();
    /** Marks the name modified when the values differ from the current preset's file. */
    virtual void checkModified (PresetManager& presets);
    /** Loads the preset a stored path names; returns the load result (0 when nothing was read).
        After a failure the name is that of the preset still loaded, and previous/next go on
        from the failed file. */
    virtual int loadPreset (PresetManager& presets, const juce::String& presetPath);
    /** Saves the preset to a stored path or a full path inside the preset folder, without
        asking, and makes it the current file; false when it could not be written. */
    virtual bool savePreset (PresetManager& presets, const juce::String& presetPath);
    /** Sets the marker alone: the name is drawn with or without it at the next change. */
    virtual void setModified (bool isModified);

    bool isModified() const noexcept { return getCursor().isModified(); }

    static constexpr const char* noPresetsText = "No presets yet";

protected:
    juce::String textFor (const vantiro::presets::LibraryCursor& shown) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetMenu)
};
