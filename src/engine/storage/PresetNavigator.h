#pragma once

#include "LibraryCursor.h"
#include "engine/model/PatchDocument.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

class PresetManager;

/** Moving through the preset library and saving into it: previous/next, the position after a
    preset that fails, the modified marker, and the one save sequence that asks before a preset
    is overwritten.

    It works on a LibraryCursor listing the preset manager's folder; the processor owns one with
    a cursor of its own, so the position outlives the editor. The views (the preset menu, the
    save browser, the editor) show the cursor and answer the questions; they hold no preset
    logic. Message thread only.
*/
class PresetNavigator
{
public:
    /** With a cursor of its own that lists the presets ("*.dqmp") of the manager's folder. */
    explicit PresetNavigator (PresetManager& manager);
    /** Over a cursor someone else owns (a preset menu on its own); both must outlive it. */
    PresetNavigator (PresetManager& manager, vantiro::presets::LibraryCursor& cursor);
    ~PresetNavigator();

    /** The cursor, listing the manager's folder wherever that is now: the folder is looked up
        when the cursor is used, so making a navigator reads no file. */
    vantiro::presets::LibraryCursor& getCursor();
    PresetManager& getManager() noexcept { return manager; }

    //==============================================================================
    enum class Direction
    {
        previous,
        next
    };

    /** Steps to the previous or next preset and loads it (see load). The listing is read only
        when it has no items; with none on disk either, nothing happens and the result is empty. */
    std::optional<vantiro::patch::LoadResult> step (Direction direction);

    /** Loads the preset a stored path names and makes the cursor show what is loaded. After a
        failure (which the manager reports) that is the preset loaded before, marked when the
        values differ from it, while the position stays on the failed file. */
    vantiro::patch::LoadResult load (const juce::String& storedPath);

    /** Marks the current preset modified when the values differ from its file. */
    void checkModified();

    //==============================================================================
    /** Asks the question; the answer "yes" calls proceed, "no" does nothing. */
    using Question = std::function<void (const juce::String& question, std::function<void()> proceed)>;

    /** Where a save stands when save returns. */
    enum class SaveStep
    {
        refused, // nothing written: the target cannot be saved to (reported), or no one to ask
        asked,   // a preset is there: the question was asked, and only its yes saves
        saved,   // written, and the new current preset
        failed   // the write failed: reported, the current preset is unchanged
    };

    /** The save sequence for a file chosen under a typed name (see PresetManager::requestSave):
        checked, asked about when a preset is there, written, made the current preset; then
        afterSave runs. A failure at any step is reported by the manager, and the current preset
        stays. The navigator must outlive the question. */
    SaveStep save (const juce::File& chosen, const juce::String& typedName, const Question& ask, std::function<void()> afterSave = {});

    /** "Save Preset": the same sequence over the current preset's file, always asked about.
        False, and nothing asked, when the current preset is no file in the preset folder (the
        caller then asks for a name). */
    bool saveOverCurrent (const Question& ask);

    /** The last step of every save, without a question: writes the current values to the
        target and makes it the current preset; false (reported) when nothing was written. */
    bool write (const juce::File& target);

private:
    SaveStep runSave (const juce::File& target, bool askFirst, const Question& ask, std::function<void()> afterSave);
    bool finishSave (const juce::File& target, const std::function<void()>& afterSave);
    /** The cursor lists the manager's folder, wherever that is now. */
    void followFolder();

    PresetManager& manager;
    std::unique_ptr<vantiro::presets::LibraryCursor> ownCursor;
    vantiro::presets::LibraryCursor& cursor;

    JUCE_DECLARE_NON_COPYABLE (PresetNavigator)
};
