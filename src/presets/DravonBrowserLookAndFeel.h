#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Dresses the toolkit's widgets (file browser, list, path box, text fields, scrollbars, pop-up
    menus) in the pedal's colours: dark panel fields, light grey text, oxblood highlights and
    thin oxblood scrollbar thumbs, so the save browser reads as part of the pedal rather than a
    desktop dialog. The editor can install the same look for everything it shows.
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

    /** The font of every text the look draws. */
    static juce::Font textFont (float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DravonBrowserLookAndFeel)
};
