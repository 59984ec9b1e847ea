#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pedal's face: the background picture with every control on it, in the 325 × 454
    design. The editor enlarges it as a whole for the zoom and the screen's scale.

    It also shows where the keyboard is: while keys are being used (Tab, the arrows, Page Up
    and Down, Space, Return) a ring surrounds the focused control; the next click of the mouse
    hides it again, so it never clutters the pedal for someone who only uses the mouse.
*/
class PedalFace : public juce::Component, public juce::KeyListener
{
public:
    PedalFace();
    ~PedalFace() override;

    /** The background, drawn over the whole face (a double-resolution one lands pixel for pixel
        on an enlarged screen).
    */
    void setBackground (const juce::Image& image);

    /** Makes a control reachable from the keyboard, in the order of the calls: it takes focus,
        Tab and Shift+Tab go round the controls in this order, and the keys used on it show the
        focus ring. Buttons also answer Space.
    */
    void addToKeyboardOrder (juce::Component& control);

    /** Keys are in use: the focused control, if any, wears the ring. */
    [[nodiscard]] bool isKeyboardInUse() const noexcept { return keyboardInUse; }
    [[nodiscard]] bool isShowingFocusRing() const noexcept;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** A key on one of the controls, seen before the control acts on it. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    void setKeyboardInUse (bool inUse);
    [[nodiscard]] static bool isTab (const juce::KeyPress& key) noexcept;

    /** Gives the focus to the next (or the previous) reachable control after current in the
        keyboard order, or to the first (last) one when current is none of them.
    */
    bool moveFocusFrom (const juce::Component* current, bool forwards);
    [[nodiscard]] juce::Component* focusedControl() const;

    juce::Image background;
    std::vector<juce::Component::SafePointer<juce::Component>> keyboardOrder;
    bool keyboardInUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PedalFace)
};
