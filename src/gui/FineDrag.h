#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Slows a drag down while Shift is held, for fine adjustment: the control is handed a pointer
    that moves a tenth as far as the real one for as long as Shift is down. Pressing or releasing
    Shift in the middle of a drag goes on from where the control stands, without a jump.
*/
class FineDrag
{
public:
    static constexpr float fineRatio = 0.1f;

    /** At the press: the pointer and the control's pointer start together. */
    juce::MouseEvent begin (const juce::MouseEvent& e) noexcept
    {
        lastPointer = e.position;
        controlPointer = e.position;
        return e;
    }

    /** During the drag: the event with the position the control should see. */
    juce::MouseEvent follow (const juce::MouseEvent& e) noexcept
    {
        const auto moved = e.position - lastPointer;
        lastPointer = e.position;
        controlPointer += moved * (e.mods.isShiftDown() ? fineRatio : 1.0f);
        return e.withNewPosition (controlPointer);
    }

private:
    juce::Point<float> lastPointer, controlPointer;
};
