#pragma once

#include "engine/model/ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One control bound to one parameter, and how it acts on it: a knob sets it continuously, the
    lever by its three positions, a switch sets it on or off, a shortcut selects one tremolo type.
    The editor keeps one table of these and drives everything from it: listening to the controls,
    finding the parameter behind a control, and showing the parameters on the controls.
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

    using TremoloType = vantiro::parameters::TremoloType;

    Kind kind = Kind::knob;
    int parameter = -1;
    juce::Slider* slider = nullptr;       // knob and lever
    juce::Button* button = nullptr;       // toggle and shortcut
    double value = 0.0;                   // knob: its double-click value
    TremoloType type = TremoloType::sine; // shortcut: the type it selects

    [[nodiscard]] static ParameterBinding knob (juce::Slider& control, int index, double doubleClickValue) noexcept
    {
        return { Kind::knob, index, &control, nullptr, doubleClickValue };
    }

    /** The type lever: it stands at the position of the type the value selects. */
    [[nodiscard]] static ParameterBinding lever (juce::Slider& control) noexcept
    {
        return { Kind::lever, vantiro::parameters::tremoloType, &control, nullptr, 0.0 };
    }

    [[nodiscard]] static ParameterBinding toggle (juce::Button& control, int index) noexcept { return { Kind::toggle, index, nullptr, &control, 0.0 }; }

    /** A caption beside the lever: selects its type, and is lit while the type is selected. */
    [[nodiscard]] static ParameterBinding shortcut (juce::Button& control, TremoloType typeToSelect) noexcept
    {
        return { Kind::shortcut, vantiro::parameters::tremoloType, nullptr, &control, 0.0, typeToSelect };
    }

    [[nodiscard]] bool isBoundTo (const juce::Component* control) const noexcept { return control != nullptr && (control == slider || control == button); }

    /** The parameter value the button's click asks for: a switch's new state, or the shortcut's value. */
    [[nodiscard]] float valueForClick() const noexcept
    {
        if (kind == Kind::shortcut)
            return vantiro::parameters::valueOf (type);

        return button != nullptr && button->getToggleState() ? 1.0f : 0.0f;
    }

    /** Puts the parameter's value on the control without notifying anyone. */
    void showValue (float parameterValue) const
    {
        switch (kind)
        {
            case Kind::knob: slider->setValue (parameterValue, juce::dontSendNotification); break;

            // At its type's position: a value between two positions must not show the nearer one
            // when the modules play the other.
            case Kind::lever: slider->setValue (vantiro::parameters::valueOf (vantiro::parameters::typeOf (parameterValue)), juce::dontSendNotification); break;

            case Kind::toggle: button->setToggleState (parameterValue > 0.0f, juce::dontSendNotification); break;

            // Lit while its type is the one the modules play.
            case Kind::shortcut: button->setToggleState (vantiro::parameters::typeOf (parameterValue) == type, juce::dontSendNotification); break;
        }
    }
};
