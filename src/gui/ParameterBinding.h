#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** One control bound to one parameter, and how it acts on it: a knob or the lever set it
    continuously, a switch sets it on or off, a shortcut sets one fixed value. The editor keeps
    one table of these and drives everything from it: listening to the controls, finding the
    parameter behind a control, and showing the parameters on the controls.
*/
struct ParameterBinding
{
    enum class Kind
    {
        knob,
        lever,
        toggle,
        shortcut
    };

    Kind kind = Kind::knob;
    int parameter = -1;
    juce::Slider* slider = nullptr; // knob and lever
    juce::Button* button = nullptr; // toggle and shortcut
    double value = 0.0;             // knob: its double-click value; shortcut: the value it sets

    [[nodiscard]] static ParameterBinding knob (juce::Slider& control, int index, double doubleClickValue) noexcept
    {
        return { Kind::knob, index, &control, nullptr, doubleClickValue };
    }

    [[nodiscard]] static ParameterBinding lever (juce::Slider& control, int index) noexcept { return { Kind::lever, index, &control, nullptr, 0.0 }; }

    [[nodiscard]] static ParameterBinding toggle (juce::Button& control, int index) noexcept { return { Kind::toggle, index, nullptr, &control, 0.0 }; }

    [[nodiscard]] static ParameterBinding shortcut (juce::Button& control, int index, double valueToSet) noexcept
    {
        return { Kind::shortcut, index, nullptr, &control, valueToSet };
    }

    [[nodiscard]] bool isBoundTo (const juce::Component* control) const noexcept { return control != nullptr && (control == slider || control == button); }

    /** The parameter value the button's click asks for: a switch's new state, or the shortcut's value. */
    [[nodiscard]] float valueForClick() const noexcept
    {
        if (kind == Kind::shortcut)
            return static_cast<float> (value);

        return button != nullptr && button->getToggleState() ? 1.0f : 0.0f;
    }

    /** Puts the parameter's value on the control without notifying anyone. */
    void showValue (float parameterValue) const
    {
        switch (kind)
        {
            case Kind::knob:
            case Kind::lever: slider->setValue (parameterValue, juce::dontSendNotification); break;

            case Kind::toggle: button->setToggleState (parameterValue > 0.0f, juce::dontSendNotification); break;

            // Lit while the parameter is in the step its value stands for (the type's three steps,
            // as the modules read them: 0, up to 0.5, above).
            case Kind::shortcut: button->setToggleState (std::ceil (2.0 * parameterValue) == std::ceil (2.0 * value), juce::dontSendNotification); break;
        }
    }
};
