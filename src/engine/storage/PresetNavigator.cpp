#include "PresetNavigator.h"

#include "PresetManager.h"

#include <utility>

namespace presets = vantiro::presets;
namespace patch = vantiro::patch;

PresetNavigator::PresetNavigator (PresetManager& managerToUse)
    : manager (managerToUse),
      ownCursor (std::make_unique<presets::LibraryCursor>()),
      cursor (*ownCursor)
{
    cursor.setWildcard (presets::wildcard);
}

PresetNavigator::PresetNavigator (PresetManager& managerToUse, presets::LibraryCursor& cursorToUse)
    : manager (managerToUse),
      cursor (cursorToUse)
{
}

PresetNavigator::~PresetNavigator() = default;

presets::LibraryCursor& PresetNavigator::getCursor()
{
    followFolder();
    return cursor;
}

void PresetNavigator::followFolder() { cursor.setRootFolder (manager.getFolder()); }

std::optional<patch::LoadResult> PresetNavigator::step (Direction direction)
{
    followFolder();

    // Presets copied in since the listing was last read count; with none there is nothing to
    // step to and nothing worth a message.
    if (cursor.getNumItems() == 0)
        cursor.rescan();

    if (cursor.getNumItems() == 0)
        return std::nullopt;

    if (direction == Direction::next)
        cursor.selectNext();
    else
        cursor.selectPrevious();

    return load (cursor.getCurrentFile());
}

patch::LoadResult PresetNavigator::load (const juce::String& storedPath)
{
    followFolder();
    const auto result = manager.load (storedPath);

    if (patch::appliedValues (result))
    {
        cursor.setCurrentFile (manager.getCurrentPath());
        return result;
    }

    // The name shown is that of the values still loaded, the preset loaded before; the next
    // step moves past the failed file instead of hitting it again.
    cursor.setCurrentFileKeepingPosition (manager.getCurrentPath());
    checkModified();
    return result;
}

void PresetNavigator::checkModified()
{
    if (manager.isModified())
        cursor.markModified();
}

//==============================================================================
PresetNavigator::SaveStep PresetNavigator::save (const juce::File& chosen, const juce::String& typedName, const Question& ask, std::function<void()> afterSave)
{
    const auto request = manager.requestSave (chosen, typedName);

    if (request.problem.isNotEmpty())
        return SaveStep::refused;

    return runSave (request.target, request.askFirst, ask, std::move (afterSave));
}

bool PresetNavigator::saveOverCurrent (const Question& ask)
{
    if (! manager.currentPresetIsSaved())
        return false;

    // The file is there (that is the question), so it is asked about whatever its name.
    runSave (manager.getCurrentFile(), true, ask, {});
    return true;
}

PresetNavigator::SaveStep PresetNavigator::runSave (const juce::File& target, bool askFirst, const Question& ask, std::function<void()> afterSave)
{
    if (askFirst)
    {
        // Never overwritten unasked: with no one to ask, the answer is no.
        if (ask == nullptr)
            return SaveStep::refused;

        ask (manager.overwriteQuestion (target), [this, target, afterSave = std::move (afterSave)] { finishSave (target, afterSave); });
        return SaveStep::asked;
    }

    return finishSave (target, afterSave) ? SaveStep::saved : SaveStep::failed;
}

bool PresetNavigator::finishSave (const juce::File& target, const std::function<void()>& afterSave)
{
    if (! write (target))
        return false;

    if (afterSave != nullptr)
        afterSave();

    return true;
}

bool PresetNavigator::write (const juce::File& target)
{
    followFolder();

    // On failure the manager has reported it, and the current preset stays what it was.
    if (! manager.save (target))
        return false;

    cursor.setCurrentFile (manager.getCurrentPath());
    return true;
}
