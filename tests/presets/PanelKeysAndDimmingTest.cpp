// What a panel shows besides its message: the key Return presses is marked, and what the panel
// leaves visible of the editor behind it is dimmed.
#include "PanelTestSupport.h"

#include "gui/kit/EditorLayout.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/Palette.h"
#include "presets/DravonAlertComponent.h"
#include "presets/DravonNewFolderComponent.h"
#include "presets/DravonPresetBrowser.h"
#include "presets/PanelImages.h"

using namespace panel_test;

namespace
{
/** The editor a panel covers: bright, so that a dimmed part of it shows as such. */
struct Host : juce::Component
{
    Host()
    {
        setSize (EditorLayout::width, EditorLayout::height);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};

bool isRing (juce::Colour c)
{
    return std::abs (c.getRed() - Palette::focusRing.getRed()) < 40 && std::abs (c.getGreen() - Palette::focusRing.getGreen()) < 40 && c.getBlue() < 150;
}

/** Whether the picture of the host shows the Return ring round the key. */
bool looksMarked (juce::Component& host, const juce::Image& picture, juce::Button& key)
{
    const auto ring = vantiro::panels::returnKeyRing (host.getLocalArea (key.getParentComponent(), key.getBounds()));
    // The row the ring's top edge covers whole.
    return isRing (picture.getPixelAt (juce::roundToInt (ring.getCentreX()), (int) std::floor (ring.getY())));
}

class PanelKeys : public ScratchHome
{
protected:
    void SetUp() override
    {
        ScratchHome::SetUp();
        host.addChildComponent (alert);
        alert.setBounds (EditorLayout::editor.toRectangle());
        browser = std::make_unique<DravonPresetBrowser> ("savePresetBrowser_", root, "*.dqmp", &processor.getPresetNavigator());
        host.addChildComponent (*browser);
        browser->setBounds (EditorLayout::editor.toRectangle());
    }

    void TearDown() override
    {
        browser.reset();
        ScratchHome::TearDown();
    }

    /** The keys on screen, each recording its clicks. */
    std::vector<juce::Button*> shownKeys()
    {
        std::vector<juce::Button*> keys;
        for (auto* key : { &alert.getOkButton(), &alert.getCancelButton(), browser->getOkButton(), browser->getCancelButton(), browser->getNewFolderButton(),
                           &browser->getNewFolderComponent()->getOkButton(), &browser->getNewFolderComponent()->getCancelButton() })
            if (isShown (*key))
                keys.push_back (key);
        return keys;
    }

    Host host;
    VantiroQM5217AudioProcessor processor;
    DravonAlertComponent alert { "alert_" };
    std::unique_ptr<DravonPresetBrowser> browser;
};
} // namespace

// One key of each panel is marked, and it is the one Return presses: the safe answer of a
// question, OK of a message, SAVE or OK once a name is typed, or whichever key has the focus.
TEST_F (PanelKeys, TheKeyReturnPressesIsTheMarkedOne)
{
    struct Case
    {
        const char* what;
        // Shows the panel as a user gets it: the key Return should press, and what has the
        // keyboard focus then.
        std::function<std::pair<juce::Button*, juce::Component*>()> show;
    };

    auto& newFolder = *browser->getNewFolderComponent();
    auto& nameBox = *nameBoxOf (*browser->getFileBrowser());
    const auto question = [&]
    {
        alert.setMessage ("Are you sure you want to overwrite this preset?");
        alert.showPanel (DravonAlertComponent::okAndCancel, DravonAlertComponent::warningIcon);
    };

    const Case cases[] {
        { "a message",
          [&]
          {
              alert.showProblem ("Something went wrong.");
              return std::pair<juce::Button*, juce::Component*> { &alert.getOkButton(), &alert.getOkButton() };
          } },
        { "a question",
          [&]
          {
              question();
              return std::pair<juce::Button*, juce::Component*> { &alert.getCancelButton(), &alert.getCancelButton() };
          } },
        { "a question with OK chosen by the keyboard",
          [&]
          {
              question();
              return std::pair<juce::Button*, juce::Component*> { &alert.getOkButton(), &alert.getOkButton() };
          } },
        { "the save browser with a name",
          [&]
          {
              browser->showPanel();
              EXPECT_TRUE (type (nameBox, "Deep"));
              pump (250);
              return std::pair<juce::Button*, juce::Component*> { browser->getOkButton(), &nameBox };
          } },
        { "the save browser with NEW FOLDER chosen by the keyboard",
          [&]
          {
              browser->showPanel();
              return std::pair<juce::Button*, juce::Component*> { browser->getNewFolderButton(), browser->getNewFolderButton() };
          } },
        { "the new-folder panel with a name",
          [&]
          {
              browser->showPanel();
              browser->newFolderButtonClicked();
              EXPECT_TRUE (type (newFolder.getTextEditor(), "Slow"));
              return std::pair<juce::Button*, juce::Component*> { &newFolder.getOkButton(), &newFolder.getTextEditor() };
          } },
        { "the new-folder panel with CANCEL chosen by the keyboard",
          [&]
          {
              browser->showPanel();
              browser->newFolderButtonClicked();
              return std::pair<juce::Button*, juce::Component*> { &newFolder.getCancelButton(), &newFolder.getCancelButton() };
          } },
    };

    OnScreen window (host);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto [expected, focused] = c.show();

        // The display is shared with other test programs, which may take the window's focus
        // for a moment: the focus is where the case puts it before anything is looked at.
        for (int attempt = 0; attempt < 50 && ! focused->hasKeyboardFocus (true); ++attempt)
        {
            focused->grabKeyboardFocus();
            pump (10);
        }
        ASSERT_TRUE (focused->hasKeyboardFocus (true));
        pump (60);

        const auto keys = shownKeys();
        ASSERT_NE (std::find (keys.begin(), keys.end(), expected), keys.end());
        const auto picture = snapshot (host);
        for (auto* key : keys)
            EXPECT_EQ (looksMarked (host, picture, *key), key == expected) << key->getName();

        std::vector<juce::Button*> clicked;
        for (auto* key : keys)
            key->onClick = [&clicked, key] { clicked.push_back (key); };

        EXPECT_TRUE (pressInWindow (host, returnKey));
        pump (100);
        EXPECT_EQ (clicked, std::vector<juce::Button*> { expected });

        for (auto* key : keys)
            key->onClick = nullptr;

        // Whatever is still open is closed for the next case.
        if (newFolder.isVisible())
            newFolder.hidePanel();
        if (browser->isVisible())
            browser->hidePanel();
        if (alert.isVisible())
            alert.hidePanel();
        pump();
    }
}

// Behind a panel the editor looks out of reach: what shows of it above and below the panel's
// band is dimmed, and the band itself is drawn whole, not see-through.
TEST (PanelDimming, WhatShowsOfTheEditorAroundAPanelIsDimmed)
{
    Host host;
    DravonAlertComponent alert ("alert_");
    host.addChildComponent (alert);
    alert.setBounds (EditorLayout::editor.toRectangle());
    juce::FileBrowserComponent files (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, juce::File(), nullptr, nullptr);
    DravonNewFolderComponent newFolder ("newFolderComponent_", &files, "Please enter the name of the new folder:");
    host.addChildComponent (newFolder);
    newFolder.setBounds (EditorLayout::editor.toRectangle());

    const auto band = EditorLayout::alertPanel.toRectangle();
    const auto art = vantiro::gui::embeddedImage ("panel_alert_background_325x454.png");
    const juce::Point<int> around[] { { 160, 20 }, { 5, band.getY() - 2 }, { 300, band.getBottom() + 1 }, { 160, 440 } };
    const auto inBand = juce::Point<int> (4, band.getY() + 40); // left of the icon and the message

    for (auto* panel : std::initializer_list<juce::Component*> { &alert, &newFolder })
    {
        SCOPED_TRACE (panel->getName());
        if (panel == &alert)
            alert.showProblem ("Something went wrong.");
        else
            newFolder.showPanel();

        const auto picture = snapshot (host);
        for (const auto& point : around)
            EXPECT_NEAR (picture.getPixelAt (point.x, point.y).getBrightness(), 0.45f, 0.03f) << point.toString();

        EXPECT_EQ (picture.getPixelAt (inBand.x, inBand.y), art.getPixelAt (inBand.x, inBand.y));

        if (panel == &alert)
            alert.hidePanel();
        else
            newFolder.hidePanel();
    }
}
