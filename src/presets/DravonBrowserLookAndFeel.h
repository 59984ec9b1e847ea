#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Dresses the toolkit's widgets (file browser, list, path box, text fields, scrollbars, pop-up
    menus) in the pedal's colours and typeface: dark panel fields, light grey text, oxblood
    highlights and thin oxblood scrollbar thumbs, so the save browser and the menus read as part
    of the pedal rather than a desktop dialog. The editor's menus (FILE, the preset name) are
    drawn with it too.

    Names keep one size of letters: a name too long for its row or its menu is cut with an
    ellipsis (vantiro::text::elided), and a menu grows no wider than maxMenuTextWidth for it.
*/
class DravonBrowserLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DravonBrowserLookAndFeel();
    ~DravonBrowserLookAndFeel() override;

    void drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file, const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent& display) override;

    juce::Button* createFileBrowserGoUpButton() override;

    void layoutFileBrowserComponent (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent* fileList,
                                     juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                     juce::Button* goUpButton) override;

    int getDefaultScrollbarWidth() override;
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition,
                        int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getPopupMenuFont() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;

    /** The widest a menu item's text gets; a longer one is cut with an ellipsis. */
    static constexpr int maxMenuTextWidth = 300;
    /** A menu item's height and the room its tick (left) and sub-menu arrow (right) take. */
    static constexpr int menuItemHeight = 24;
    static constexpr int menuTickWidth = 24;
    static constexpr int menuArrowWidth = 20;

    /** Where a menu item of this size draws its text. */
    static juce::Rectangle<int> menuTextArea (juce::Rectangle<int> item) noexcept;

    /** The font of every text the look draws. */
    static juce::Font textFont (float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonBrowserLookAndFeel)
};
