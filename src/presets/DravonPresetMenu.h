#pragma once

#include "DravonOptionMenuTree.h"

class PresetManager;

/** The preset selector in the editor's top bar: the library as a menu tree, the current
    preset's name with a "*" when the values no longer match the file, and the load, compare and
    save operations, which the preset manager carries out (and reports problems of).
*/
class DravonPresetMenu : public DravonOptionMenuTree
{
public:
    explicit DravonPresetMenu (const juce::String& componentName);
    ~DravonPresetMenu() override;

    void setCurrentFile (const juce::String& path) override;
    void selectItem (int itemId) override;
    void handleMenuChoice (int itemId) override;

    virtual void markModified();
    /** Marks the name modified when the values differ from the current preset's file. */
    virtual void checkModified (const PresetManager& presets);
    /** Loads the preset a stored path names; returns the load result (0 when nothing was read).
        After a failure the name is that of the preset still loaded, and previous/next go on
        from the failed file. */
    virtual int loadPreset (PresetManager& presets, const juce::String& presetPath);
    /** Saves the preset to a stored path or a full path inside the preset folder, and makes it
        the current file; false when it could not be written. */
    virtual bool savePreset (PresetManager& presets, const juce::String& presetPath);
    virtual void setModified (bool isModified);

    bool isModified() const noexcept { return modified; }

    static constexpr const char* noPresetsText = "No presets yet";

private:
    void showLoadedPresetAfterFailure (const PresetManager& manager);

    bool modified = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetMenu)
};
