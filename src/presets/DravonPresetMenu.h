#pragma once

#include "DravonOptionMenuTree.h"

#include <functional>

class VantiroQM5217AudioProcessor;

/** The preset selector in the editor's top bar: the library as a menu tree, the current
    preset's name with a "*" when the values no longer match the file, and the load, compare and
    save operations. Problems (a preset that cannot be read or written) go to onProblem, which
    the editor shows in its alert panel.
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
    /** Marks the name modified when the processor's values differ from the current file's. */
    virtual void checkModified (VantiroQM5217AudioProcessor& processor);
    /** Loads the preset a stored path names; returns the load result (0 when nothing was read). */
    virtual int loadPreset (VantiroQM5217AudioProcessor& processor, const juce::String& presetPath);
    /** Saves the processor's preset to a stored path or a full path inside the preset folder, and
        makes it the current file; false (after telling onProblem) when it could not be written. */
    virtual bool savePreset (VantiroQM5217AudioProcessor& processor, const juce::String& presetPath);
    virtual void setModified (bool isModified);

    bool isModified() const noexcept { return modified; }

    /** Called with a message for the user when a preset cannot be read or written. */
    std::function<void (const juce::String&)> onProblem;

private:
    void report (const juce::String& problem) const;

    bool modified = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonPresetMenu)
};
