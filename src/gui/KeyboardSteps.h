#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** How the keyboard moves a focused knob or lever: the arrow keys by a small step (a finer one
    with Shift), Page Up and Page Down by a large one.
*/
namespace KeyboardSteps
{
struct Sizes
{
    double arrow = 0.01; // an arrow key
    double fine = 0.001; // an arrow key with Shift held
    double page = 0.1;   // Page Up / Page Down
};

/** Knobs: a hundredth of the travel, a thousandth with Shift, a tenth per page. */
inline constexpr Sizes knob {};

/** The change of value a key asks for, or nothing for a key that moves no control. Up and
    Right raise the value unless the control grows downwards (the lever), Down and Left lower it;
    Ctrl, Alt and Command keep their meaning elsewhere and move nothing.
*/
[[nodiscard]] inline std::optional<double> changeFor (const juce::KeyPress& key, Sizes sizes, bool growsDownwards = false) noexcept
{
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return std::nullopt;

    const auto arrow = mods.isShiftDown() ? sizes.fine : sizes.arrow;
    const auto code = key.getKeyCode();
    auto change = 0.0;

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        change = arrow;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        change = -arrow;
    else if (code == juce::KeyPress::pageUpKey)
        change = sizes.page;
    else if (code == juce::KeyPress::pageDownKey)
        change = -sizes.page;
    else
        return std::nullopt;

    // Left and Right keep their sense on a control that grows downwards; up and down follow it.
    const auto vertical =
        code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey;
    return growsDownwards && vertical ? -change : change;
}
} // namespace KeyboardSteps
