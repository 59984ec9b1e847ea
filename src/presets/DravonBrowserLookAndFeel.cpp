/*
 * Dresses the toolkit's file browser, text fields, combo boxes, scrollbars and pop-up menus in the
 * Palette colours. The constructor registers those colours under the widgets' colour IDs, and the
 * draw overrides read them back with findColour. A colour set on a single widget therefore wins
 * over the one set here. layoutFileBrowserComponent places the path box and up key in a top row,
 * the name box in a bottom row, and the list in the space between. Menu sizing and menu drawing
 * both use the tick and arrow column widths through menuTextArea, so the measured width and the
 * drawn text area agree. All text goes through textFont and is cut with drawElided rather than
 * shrunk.
 */
#include "DravonBrowserLookAndFeel.h"

#include "ElidedText.h"
#include "gui/kit/EditorLayout.h"
#include "gui/kit/Palette.h"

#include <cmath>

namespace
{
// The widgets wear the artwork's colours, so that fields, lists and menus belong to the panels.
const juce::Colour& fieldColour = Palette::fieldFill;
const juce::Colour& fieldOutlineColour = Palette::fieldOutline;
const juce::Colour& textColour = Palette::panelText;
const juce::Colour& dimTextColour = Palette::dimText;
const juce::Colour& highlightColour = Palette::buttonLight;
const juce::Colour& pressedColour = Palette::buttonDark;
const juce::Colour& folderColour = Palette::lcdLight;
const juce::Colour& panelColour = Palette::widgetPanel;
const juce::Colour& menuColour = Palette::menu;
const juce::Colour& inkColour = Palette::ink;

/** The up key of the path bar: a dark key with a cream arrow, like the keys on the pedal. */
class GoUpButton : public juce::Button
{
public:
    GoUpButton()
        : juce::Button ("up")
    {
    }

    // The fill is the pressed colour while held, a darkened highlight on hover, and the plain
    // field colour otherwise.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override
    {
        // Insetting by half a pixel keeps the centre of the 1 px outline stroke inside the bounds,
        // so the edge is not clipped.
        const auto area = getLocalBounds().toFloat().reduced (0.5f);
        g.setColour (isButtonDown ? pressedColour : (isMouseOver ? highlightColour.darker (0.4f) : fieldColour));
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (fieldOutlineColour);
        g.drawRoundedRectangle (area, 3.0f, 1.0f);

        const auto centre = area.getCentre();
        juce::Path arrow;
        // The arrow runs from 6 px below the centre to 6 px above, so it points up and is 12 px
        // long. Its shaft is 2 px thick and its head is 9 px wide and 6 px long.
        arrow.addArrow ({ centre.x, centre.y + 6.0f, centre.x, centre.y - 6.0f }, 2.0f, 9.0f, 6.0f);
        // A disabled key, for example one already at the top folder, draws its arrow in the dim
        // text colour.
        g.setColour (isEnabled() ? inkColour : dimTextColour);
        g.fillPath (arrow);
    }
};

// Outlines a folder with a tab. For the 14 x 10 box that the rows pass in, the tab's top edge runs
// at y + 2 for 5.6 px, then slopes to x + 7 at y + 4. The body then fills from y + 4 to the
// bottom.
void drawFolderGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path folder;
    folder.startNewSubPath (r.getX(), r.getY() + 2.0f);
    folder.lineTo (r.getX() + r.getWidth() * 0.4f, r.getY() + 2.0f);
    folder.lineTo (r.getX() + r.getWidth() * 0.5f, r.getY() + 4.0f);
    folder.lineTo (r.getRight(), r.getY() + 4.0f);
    folder.lineTo (r.getRight(), r.getBottom());
    folder.lineTo (r.getX(), r.getBottom());
    folder.closeSubPath();
    g.setColour (colour);
    g.fillPath (folder);
}

// Draws 25 points covering exactly one sine period across the box's width.
void drawPresetGlyph (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    // A preset is a tremolo setting: a small sine wave says so better than a paper icon.
    juce::Path wave;
    const auto cy = r.getCentreY();
    // With the 10 px high box from the file rows, the amplitude is 3.5 px, so the wave spans 7 px
    // around the centre line.
    const auto amplitude = r.getHeight() * 0.35f;

    for (int i = 0; i <= 24; ++i)
    {
        const auto t = static_cast<float> (i) / 24.0f;
        const auto x = r.getX() + t * r.getWidth();
        // Screen y grows downward, so subtracting makes the first half of the period rise.
        const auto y = cy - amplitude * std::sin (t * juce::MathConstants<float>::twoPi);

        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }

    g.setColour (colour);
    g.strokePath (wave, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

// The ColourScheme gives LookAndFeel_V4 its defaults for every colour not set below. The setColour
// calls then pin the IDs of the widgets this look restyles.
DravonBrowserLookAndFeel::DravonBrowserLookAndFeel()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::ColourScheme (panelColour, fieldColour, menuColour, fieldOutlineColour, textColour, highlightColour,
                                                                inkColour, highlightColour, textColour))
{
    using FB = juce::FileBrowserComponent;
    using DC = juce::DirectoryContentsDisplayComponent;

    setColour (FB::currentPathBoxBackgroundColourId, fieldColour);
    setColour (FB::currentPathBoxTextColourId, textColour);
    setColour (FB::currentPathBoxArrowColourId, textColour);
    setColour (FB::filenameBoxBackgroundColourId, fieldColour);
    setColour (FB::filenameBoxTextColourId, inkColour);

    setColour (DC::highlightColourId, highlightColour);
    setColour (DC::textColourId, textColour);
    setColour (DC::highlightedTextColourId, inkColour);

    // The list sits on the dark well the background art draws for it.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ListBox::outlineColourId, fieldOutlineColour);
    setColour (juce::ListBox::textColourId, textColour);

    setColour (juce::ScrollBar::thumbColourId, highlightColour);
    setColour (juce::ScrollBar::trackColourId, fieldColour);

    setColour (juce::TextEditor::backgroundColourId, fieldColour);
    setColour (juce::TextEditor::textColourId, inkColour);
    // At 0.7 alpha, the field colour shows slightly through the selection.
    setColour (juce::TextEditor::highlightColourId, highlightColour.withAlpha (0.7f));
    setColour (juce::TextEditor::highlightedTextColourId, inkColour);
    setColour (juce::TextEditor::outlineColourId, fieldOutlineColour);
    setColour (juce::TextEditor::focusedOutlineColourId, highlightColour);
    setColour (juce::CaretComponent::caretColourId, inkColour);

    setColour (juce::ComboBox::backgroundColourId, fieldColour);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::outlineColourId, fieldOutlineColour);
    setColour (juce::ComboBox::arrowColourId, textColour);
    setColour (juce::ComboBox::focusedOutlineColourId, highlightColour);

    setColour (juce::PopupMenu::backgroundColourId, menuColour);
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightColour);
    setColour (juce::PopupMenu::highlightedTextColourId, inkColour);

    setColour (juce::Label::textColourId, textColour);
    setColour (juce::TooltipWindow::backgroundColourId, menuColour);
    setColour (juce::TooltipWindow::textColourId, textColour);
    setColour (juce::TooltipWindow::outlineColourId, fieldOutlineColour);
}

DravonBrowserLookAndFeel::~DravonBrowserLookAndFeel() = default;

// Every text this look draws uses this one plain sans-serif face, at the height the caller passes.
juce::Font DravonBrowserLookAndFeel::textFont (float height) { return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain); }

void DravonBrowserLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&, const juce::String& filename, juce::Image*,
                                                   const juce::String&, const juce::String&, bool isDirectory, bool isItemSelected, int,
                                                   juce::DirectoryContentsDisplayComponent& display)
{
    // DirectoryContentsDisplayComponent is not itself a Component, so a cross-cast is needed to
    // reach findColour on the list. If the cast fails, the colours come from this look.
    auto* list = dynamic_cast<juce::Component*> (&display);
    // Asking the list first lets a colour set on that one list override the colours registered in
    // the constructor.
    const auto colourOf = [&] (int id) { return list != nullptr ? list->findColour (id) : findColour (id); };

    const auto area = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height));

    if (isItemSelected)
    {
        g.setColour (colourOf (juce::DirectoryContentsDisplayComponent::highlightColourId));
        // The inset of 2 px across and 1 px down leaves a visible gap between neighbouring
        // selected rows.
        g.fillRoundedRectangle (area.reduced (2.0f, 1.0f), 3.0f);
    }

    // The glyph sits in a 14 px column starting at x = 8, centred as a 14 x 10 box. In a 22 px row
    // it spans y = 6 to 16.
    const auto glyph = juce::Rectangle<float> (8.0f, 0.0f, 14.0f, static_cast<float> (height)).withSizeKeepingCentre (14.0f, 10.0f);
    // A selected row draws its glyph in ink on the highlight. Otherwise folders take the amber
    // folder colour and presets the dim text colour.
    const auto glyphColour = isItemSelected ? inkColour : (isDirectory ? folderColour : dimTextColour);

    if (isDirectory)
        drawFolderGlyph (g, glyph, glyphColour);
    else
        drawPresetGlyph (g, glyph, glyphColour);

    g.setColour (
        colourOf (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId : juce::DirectoryContentsDisplayComponent::textColourId));
    // The font height is 62% of the row height, so a 22 px row gets 13.64 px letters.
    g.setFont (textFont (static_cast<float> (height) * 0.62f));

    // Presets are named by their file name; the extension is the same on every row.
    const auto shown = isDirectory ? filename : juce::File::createFileWithoutCheckingPath (filename).getFileNameWithoutExtension();
    // The text starts at x = 30, which is 8 px past the glyph's right edge at 22, and stops 4 px
    // before the row's end. A 300 px row gives 266 px of text.
    vantiro::text::drawElided (g, shown, { 30.0f, 0.0f, static_cast<float> (width - 34), static_cast<float> (height) }, juce::Justification::centredLeft);
}

// A new GoUpButton is returned on each call, and the caller takes it.
juce::Button* DravonBrowserLookAndFeel::createFileBrowserGoUpButton() { return new GoUpButton(); }

// The layout uses a 24 px top row and a 24 px bottom row, with the list in between. In an inset
// area 400 px wide, the up key takes 28 px, a 4 px gap follows, and the path box gets the
// remaining 368 px.
void DravonBrowserLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent* fileList,
                                                           juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                                           juce::Button* goUpButton)
{
    constexpr int rowHeight = 24;
    constexpr int labelWidth = 46;

    // The art's well lies exactly around this.
    auto area = browser.getLocalBounds().reduced (EditorLayout::fileBrowserInset);

    auto top = area.removeFromTop (rowHeight);
    if (goUpButton != nullptr)
        goUpButton->setBounds (top.removeFromRight (rowHeight + 4));
    // The gap is removed even when there is no up key, so the path box keeps the same right edge.
    top.removeFromRight (4);
    if (currentPathBox != nullptr)
        currentPathBox->setBounds (top);

    auto bottom = area.removeFromBottom (rowHeight);
    // The name box starts 46 px in, leaving that strip to its left empty.
    bottom.removeFromLeft (labelWidth);
    if (filenameBox != nullptr)
    {
        filenameBox->setBounds (bottom);
        // Font and indents are set again on every layout pass, not once, because each pass runs
        // through here.
        filenameBox->setFont (textFont (15.0f));
        filenameBox->setIndents (6, 4);
    }

    // A 5 px margin is trimmed above and below the middle area, separating the list from the two
    // rows.
    area.reduce (0, 5);

    if (preview != nullptr)
        preview->setBounds (area.removeFromRight (area.getWidth() / 3));

    if (auto* listComponent = dynamic_cast<juce::Component*> (fileList))
    {
        listComponent->setBounds (area);

        // Only a ListBox display gets the fixed 22 px rows. Other display types keep their own row
        // sizes.
        if (auto* listBox = dynamic_cast<juce::ListBox*> (listComponent))
            listBox->setRowHeight (22);
    }
}

// The 9 px width is chosen so drawScrollbar's 2 px inset leaves a 5 px bar. Its corner radius of
// 2.5 px makes fully rounded ends.
int DravonBrowserLookAndFeel::getDefaultScrollbarWidth() { return 9; }

// The track is drawn at 60% alpha. The thumb lies along the scroll axis from thumbStartPosition
// for thumbSize pixels.
void DravonBrowserLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height, bool isScrollbarVertical,
                                              int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    const auto track = juce::Rectangle<int> (x, y, width, height).toFloat();
    g.setColour (scrollbar.findColour (juce::ScrollBar::trackColourId).withAlpha (0.6f));
    g.fillRoundedRectangle (track.reduced (2.0f), 2.5f);

    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize).toFloat()
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height).toFloat();
    auto colour = scrollbar.findColour (juce::ScrollBar::thumbColourId);

    // Pressing brightens the thumb by 0.3 and hovering by 0.15. Pressed takes precedence when both
    // apply.
    if (isMouseDown)
        colour = colour.brighter (0.3f);
    else if (isMouseOver)
        colour = colour.brighter (0.15f);

    g.setColour (colour);
    g.fillRoundedRectangle (thumb.reduced (2.0f), 2.5f);
}

void DravonBrowserLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The 3 px radius matches drawTextEditorOutline, so the fill does not show past the outline's
    // corners.
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 3.0f);
}

void DravonBrowserLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor draws no outline at all.
    if (! editor.isEnabled())
        return;

    // Focus on a child of the editor counts as focus. A read-only editor keeps the plain outline
    // even when focused.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f), 3.0f, 1.0f);
}

// The button position and pressed-state arguments are not used. The arrow always sits in a 14 px
// zone that starts 20 px from the right edge.
void DravonBrowserLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (box.findColour (box.hasKeyboardFocus (true) ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    const auto arrowZone = juce::Rectangle<float> (static_cast<float> (width) - 20.0f, 0.0f, 14.0f, static_cast<float> (height));
    juce::Path arrow;
    // This makes a downward triangle 8 px wide and 5 px tall, pointing 3 px below the zone's
    // centre.
    arrow.addTriangle (arrowZone.getX() + 3.0f, arrowZone.getCentreY() - 2.0f, arrowZone.getRight() - 3.0f, arrowZone.getCentreY() - 2.0f,
                       arrowZone.getCentreX(), arrowZone.getCentreY() + 3.0f);
    // The arrow colour's alpha is 0.9 when the box is enabled and 0.3 when disabled.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.3f));
    g.fillPath (arrow);
}

juce::Font DravonBrowserLookAndFeel::getComboBoxFont (juce::ComboBox&) { return textFont (13.0f); }

juce::Font DravonBrowserLookAndFeel::getPopupMenuFont() { return textFont (14.0f); }

int DravonBrowserLookAndFeel::getPopupMenuBorderSize() { return 3; }

void DravonBrowserLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The dark of the panels, edged like their fields.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // The menu's outline is fixed to the palette colour rather than looked up with findColour.
    g.setColour (fieldOutlineColour);
    g.drawRect (0, 0, width, height);
}

// Strips the tick column from the left and the arrow column from the right. A 200 px item leaves
// 156 px starting at x = 24. Measuring and drawing both use this, so the text fits the room it was
// sized for.
juce::Rectangle<int> DravonBrowserLookAndFeel::menuTextArea (juce::Rectangle<int> item) noexcept
{
    return item.withTrimmedLeft (menuTickWidth).withTrimmedRight (menuArrowWidth);
}

// Separators get a fixed size of 50 x 9 px.
void DravonBrowserLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }

    // One height for every item, whatever a caller asks: the letters never shrink to fit.
    idealHeight = menuItemHeight;
    // The text width is rounded up and capped at 300 px, then 44 px is added for the two columns.
    // A 120.3 px label gives 121 + 44 = 165 px, and a 400 px label gives 344 px, with its text cut
    // by drawElided.
    idealWidth = juce::jmin (juce::roundToInt (std::ceil (getPopupMenuFont().getStringWidthFloat (text))), maxMenuTextWidth) + menuTickWidth + menuArrowWidth;
}

void DravonBrowserLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                                  bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String&, const juce::Drawable*,
                                                  const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        const auto y = static_cast<float> (area.getCentreY());
        g.setColour (fieldOutlineColour);
        // The separator is a 1 px line at the item's vertical centre, with an 8 px margin on each
        // side.
        g.fillRect (juce::Rectangle<float> (static_cast<float> (area.getX()) + 8.0f, y, static_cast<float> (area.getWidth()) - 16.0f, 1.0f));
        return;
    }

    // An inactive item is never highlighted, even when the mouse is over it.
    const auto highlighted = isHighlighted && isActive;

    if (highlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (area.toFloat().reduced (2.0f, 1.0f), 3.0f);
    }

    // A colour passed in by the caller replaces the look's text colour, but only for active items
    // that are not highlighted.
    const auto normal = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    const auto colour = highlighted ? findColour (juce::PopupMenu::highlightedTextColourId) : (isActive ? normal : dimTextColour);

    // The ticked entry (the current preset, the zoom in use) shows the display's amber.
    if (isTicked)
    {
        // The tick is drawn in a 10 x 10 box centred in the 24 px tick column. It runs from the
        // left middle, down to 38% across near the bottom, and up to the top right.
        const auto box = area.withWidth (menuTickWidth).toFloat().withSizeKeepingCentre (10.0f, 10.0f);
        juce::Path tick;
        tick.startNewSubPath (box.getX(), box.getCentreY());
        tick.lineTo (box.getX() + box.getWidth() * 0.38f, box.getBottom() - 1.0f);
        tick.lineTo (box.getRight(), box.getY() + 1.0f);
        // A tick is amber except on the highlighted row, where it takes the highlighted text
        // colour so it stays visible.
        g.setColour (highlighted ? colour : folderColour);
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (hasSubMenu)
    {
        // A 5 x 9 triangle pointing right is centred in the 20 px arrow column at the item's right
        // edge.
        const auto box = area.withTrimmedLeft (area.getWidth() - menuArrowWidth).toFloat().withSizeKeepingCentre (5.0f, 9.0f);
        juce::Path arrow;
        arrow.addTriangle (box.getTopLeft(), box.getBottomLeft(), { box.getRight(), box.getCentreY() });
        g.setColour (colour);
        g.fillPath (arrow);
    }

    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    // The shortcut text and icon arguments are not drawn.
    vantiro::text::drawElided (g, text, menuTextArea (area).toFloat(), juce::Justification::centredLeft);
}
