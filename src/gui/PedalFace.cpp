#include "PedalFace.h"

#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

PedalFace::PedalFace()
    : juce::Component ("pedalFace")
{
    setSize (EditorLayout::width, EditorLayout::height);
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);

    // Every click, on the face or on a control, goes back to mouse use.
    addMouseListener (this, true);
}

PedalFace::~PedalFace()
{
    for (auto& control : keyboardOrder)
        if (control != nullptr)
            control->removeKeyListener (this);
}

void PedalFace::setBackground (const juce::Image& image)
{
    background = image;
    repaint();
}

void PedalFace::addToKeyboardOrder (juce::Component& control)
{
    keyboardOrder.emplace_back (&control);
    control.setWantsKeyboardFocus (true);
    control.setExplicitFocusOrder (static_cast<int> (keyboardOrder.size()));
    control.addKeyListener (this);
}

bool PedalFace::isShowingFocusRing() const noexcept { return keyboardInUse && focusedControl() != nullptr; }

juce::Component* PedalFace::focusedControl() const
{
    for (const auto& control : keyboardOrder)
        if (control != nullptr && control->hasKeyboardFocus (false) && control->isShowing())
            return control.getComponent();

    return nullptr;
}

void PedalFace::paint (juce::Graphics& g)
{
    g.fillAll (Palette::desk);
    g.drawImage (background, getLocalBounds().toFloat());
}

void PedalFace::paintOverChildren (juce::Graphics& g)
{
    if (! keyboardInUse)
        return;

    if (auto* control = focusedControl())
    {
        const auto bounds = control->getBounds().toFloat();
        g.setColour (Palette::focusRing);

        // Knobs are round; everything else is a key or a plate.
        if (auto* slider = dynamic_cast<juce::Slider*> (control); slider != nullptr && slider->isRotary())
        {
            const auto size = juce::jmin (bounds.getWidth(), bounds.getHeight()) - 8.0f;
            g.drawEllipse (bounds.withSizeKeepingCentre (size, size), 2.0f);
        }
        else
        {
            g.drawRoundedRectangle (bounds.expanded (1.5f), 5.0f, 2.0f);
        }
    }
}

void PedalFace::setKeyboardInUse (bool inUse)
{
    if (keyboardInUse != inUse)
    {
        keyboardInUse = inUse;
        repaint();
    }
}

void PedalFace::mouseDown (const juce::MouseEvent&) { setKeyboardInUse (false); }

void PedalFace::focusOfChildComponentChanged (FocusChangeType) { repaint(); }

bool PedalFace::keyPressed (const juce::KeyPress& key)
{
    // The face itself has the focus (after a click on the enamel): Tab enters the controls.
    if (isTab (key))
    {
        setKeyboardInUse (true);
        return moveFocusFrom (nullptr, ! key.getModifiers().isShiftDown());
    }

    return false;
}

bool PedalFace::isTab (const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();
    return key.isKeyCode (juce::KeyPress::tabKey) && ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}

bool PedalFace::moveFocusFrom (const juce::Component* current, bool forwards)
{
    const auto count = static_cast<int> (keyboardOrder.size());
    auto position = forwards ? -1 : count;

    for (int i = 0; i < count; ++i)
        if (keyboardOrder[static_cast<std::size_t> (i)] == current)
            position = i;

    // Round from the last control to the first, past those hidden (the rate knob not in use).
    for (int step = 1; step <= count; ++step)
    {
        const auto index = ((position + (forwards ? step : -step)) % count + count) % count;
        auto* candidate = keyboardOrder[static_cast<std::size_t> (index)].getComponent();

        if (candidate != nullptr && candidate->isVisible() && candidate->isEnabled() && candidate->getWantsKeyboardFocus())
        {
            candidate->grabKeyboardFocus();
            return true;
        }
    }

    return false;
}

bool PedalFace::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Seen before the control itself: mark the keyboard as in use and let the control act.
    setKeyboardInUse (true);

    // The order is ours, not the toolkit's guess from positions: the pedal as it reads.
    if (isTab (key))
        return moveFocusFrom (origin, ! key.getModifiers().isShiftDown());

    if (auto* button = dynamic_cast<juce::Button*> (origin); button != nullptr && key.isKeyCode (juce::KeyPress::spaceKey) && button->isEnabled())
    {
        button->triggerClick();
        return true;
    }

    return false;
}
