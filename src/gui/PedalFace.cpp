#include "PedalFace.h"

#include "gui/EditorLayout.h"
#include "gui/Palette.h"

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
    if (key.isKeyCode (juce::KeyPress::tabKey) && ! keyboardOrder.empty())
    {
        setKeyboardInUse (true);
        const auto backwards = key.getModifiers().isShiftDown();

        if (auto traverser = createKeyboardFocusTraverser())
        {
            const auto controls = traverser->getAllComponents (this);

            if (! controls.empty())
            {
                (backwards ? controls.back() : controls.front())->grabKeyboardFocus();
                return true;
            }
        }
    }

    return false;
}

bool PedalFace::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Seen before the control itself: mark the keyboard as in use and let the control act.
    setKeyboardInUse (true);

    if (auto* button = dynamic_cast<juce::Button*> (origin); button != nullptr && key.isKeyCode (juce::KeyPress::spaceKey) && button->isEnabled())
    {
        button->triggerClick();
        return true;
    }

    return false;
}
