#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where everything sits on the pedal: the editor's size and the bounds of each control.

    The artwork is drawn around these rectangles (recesses, knob bodies, captions under their
    click areas) and the editor places its controls on them, so both read them from here. The
    panels and the about screen cover the whole editor.
*/
namespace EditorLayout
{
/** A rectangle known at compile time. */
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] constexpr int right() const noexcept { return x + width; }
    [[nodiscard]] constexpr int bottom() const noexcept { return y + height; }
    [[nodiscard]] constexpr int centreY() const noexcept { return y + height / 2; }

    [[nodiscard]] juce::Rectangle<int> toRectangle() const noexcept { return { x, y, width, height }; }
    [[nodiscard]] juce::Rectangle<float> toFloat() const noexcept { return toRectangle().toFloat(); }
};

inline constexpr int width = 325;
inline constexpr int height = 454;
inline constexpr Box editor { 0, 0, width, height };

// The top strip: file key, preset display and the previous / next keys.
inline constexpr Box fileButton { 6, 3, 58, 26 };
inline constexpr Box presetMenu { 67, 3, 192, 26 };
inline constexpr Box presetDec { 263, 3, 29, 26 };
inline constexpr Box presetInc { 292, 3, 29, 26 };

// The channel row.
inline constexpr Box abButton { 92, 35, 62, 23 };
inline constexpr Box abCopy { 163, 30, 75, 25 };
inline constexpr Box syncButton { 7, 62, 54, 22 };
inline constexpr Box stereoButton { 263, 62, 54, 22 };

// The sound controls. Both rate knobs (free and synced) share one place.
inline constexpr Box rateKnob { 14, 126, 73, 72 };
inline constexpr Box levelKnob { 237, 126, 73, 72 };
inline constexpr Box shapeKnob { 68, 225, 73, 72 };
inline constexpr Box depthKnob { 180, 225, 73, 72 };
inline constexpr Box typeLever { 106, 137, 48, 80 };

// The printed type captions right of the lever, each its own click area.
inline constexpr Box type1Caption { 160, 135, 25, 10 };
inline constexpr Box type2Caption { 160, 154, 46, 10 };
inline constexpr Box type3Caption { 160, 172, 55, 10 };

/** The rows within the lever that its up, middle and down positions point at: the middles of
    the three captions, so each position sits beside the wave it selects. The middle one is
    the lever's pivot.
*/
inline constexpr std::array<int, 3> leverPositionRows { type1Caption.centreY() - typeLever.y, type2Caption.centreY() - typeLever.y,
                                                        type3Caption.centreY() - typeLever.y };

/** The channel row's two keys as drawn, level with each other: one top (the channel switch's,
    clear of the top strip) and one bottom (the copy key's click area ends there). The copy key's
    click area reaches higher; the switch's plate leaves the last rows of its area to the seat.
*/
inline constexpr int channelKeysTop = abButton.y;
inline constexpr int channelKeysBottom = abCopy.bottom();
inline constexpr Box abCopyKey { abCopy.x, channelKeysTop, abCopy.width, channelKeysBottom - channelKeysTop };
inline constexpr Box abSwitchKey { abButton.x, channelKeysTop, abButton.width, channelKeysBottom - channelKeysTop };

/** Where the artwork prints its captions: under each knob (as wide as the knob), the lever's,
    the model's name, the channel row's and the footswitch's. Nothing the editor shows over the
    pedal may hide them.
*/
inline constexpr Box rateCaption { rateKnob.x, rateKnob.bottom() + 1, rateKnob.width, 12 };
inline constexpr Box levelCaption { levelKnob.x, levelKnob.bottom() + 1, levelKnob.width, 12 };
inline constexpr Box shapeCaption { shapeKnob.x, shapeKnob.bottom() + 1, shapeKnob.width, 12 };
inline constexpr Box depthCaption { depthKnob.x, depthKnob.bottom() + 1, depthKnob.width, 12 };
inline constexpr Box typeCaption { 106, 124, 48, 10 };
inline constexpr Box modelName { 62, 86, 201, 18 };
inline constexpr Box channelCaption { abButton.x, 59, abButton.width, 9 };
inline constexpr Box copyCaption { abCopy.x, 59, abCopy.width, 9 };
inline constexpr Box bypassCaption { 150, 428, 66, 10 };
inline constexpr std::array<Box, 12> captions { rateCaption,  levelCaption, shapeCaption, depthCaption,   typeCaption, type1Caption,
                                                type2Caption, type3Caption, modelName,    channelCaption, copyCaption, bypassCaption };

/** The plate that shows a dragged knob's value: in the free band between the captions under
    RATE and LEVEL, below the type captions and above SHAPE and DEPTH, near every knob.
*/
inline constexpr Box valueBubble { 90, 186, 145, 22 };

/** The mark of the lock to the host's beat: right of SYNC, left of the channel switch's caption. */
inline constexpr Box beatLockMark { 63, 66, 26, 14 };

inline constexpr Box bypass { 222, 354, 90, 99 };
inline constexpr Box logo { 15, 383, 109, 58 };

/** The enclosure: the picture less a pixel all round, with rounded corners, and its rim (a
    highlight just inside the outline). */
inline constexpr float enclosureInset = 1.0f;
inline constexpr float enclosureCornerRadius = 14.0f;
inline constexpr float enclosureRimWidth = 2.5f;

/** The four screws of the lid (centres) and their radius; the two at the bottom sit in the
    rounded corners, clear of the rim. */
inline constexpr float screwRadius = 4.0f;
inline constexpr std::array<juce::Point<float>, 4> screws { { { 11.0f, 45.0f }, { 314.0f, 45.0f }, { 11.0f, 443.0f }, { 314.0f, 443.0f } } };

/** The save browser's file browser, and within it, this far in from its edges, the folder bar,
    the list and the name row: the art's well behind them lines up with their edges. */
inline constexpr Box fileBrowser { 12, 59, 300, 275 };
inline constexpr int fileBrowserInset = 4;
inline constexpr Box fileBrowserContent { fileBrowser.x + fileBrowserInset, fileBrowser.y + fileBrowserInset, fileBrowser.width - 2 * fileBrowserInset,
                                          fileBrowser.height - 2 * fileBrowserInset };

/** The band the alert and new-folder panels draw across the editor; what shows of the editor
    above and below it is dimmed while a panel is up. */
inline constexpr Box alertPanel { 0, 84, width, 294 };

/** The keys of the alert, overwrite and new-folder panels: OK and CANCEL side by side, or OK
    alone in the middle; and the new-folder panel's name box above them. */
inline constexpr Box panelLeftKey { 16, 307, 132, 51 };
inline constexpr Box panelRightKey { 179, 307, 132, 51 };
inline constexpr Box panelSingleKey { 97, 307, 132, 51 };
inline constexpr Box newFolderNameBox { 23, 229, 280, 24 };
/** An alert's message, between its icon and its keys. */
inline constexpr Box alertMessage { 24, 172, 277, 130 };

/** The save browser's keys below its file browser, and the note that says why SAVE is greyed
    outside the preset folder, under NEW FOLDER. */
inline constexpr Box browserNewFolderKey { 16, 336, 132, 51 };
inline constexpr Box browserOkKey { 179, 336, 132, 51 };
inline constexpr Box browserCancelKey { 179, 386, 132, 51 };
inline constexpr Box browserOutsideNote { 18, 388, 150, 48 };

// Alert icons: the areas each icon image may use.
inline constexpr Box warningIcon { 141, 114, 44, 39 };
inline constexpr Box roundIcon { 142, 115, 41, 41 };

// Where the about screen's version label sits.
inline constexpr Box versionLabel { 150, 112, 100, 16 };

[[nodiscard]] constexpr bool isInsideEditor (Box box) noexcept
{
    return box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0 && box.right() <= width && box.bottom() <= height;
}

static_assert (isInsideEditor (fileButton) && isInsideEditor (presetMenu) && isInsideEditor (presetDec) && isInsideEditor (presetInc) &&
                   isInsideEditor (abButton) && isInsideEditor (abCopy) && isInsideEditor (syncButton) && isInsideEditor (stereoButton) &&
                   isInsideEditor (rateKnob) && isInsideEditor (levelKnob) && isInsideEditor (shapeKnob) && isInsideEditor (depthKnob) &&
                   isInsideEditor (typeLever) && isInsideEditor (type1Caption) && isInsideEditor (type2Caption) && isInsideEditor (type3Caption) &&
                   isInsideEditor (bypass) && isInsideEditor (logo),
               "every control lies on the pedal");
static_assert (leverPositionRows[0] >= 0 && leverPositionRows[0] < leverPositionRows[1] && leverPositionRows[1] < leverPositionRows[2] &&
                   leverPositionRows[2] < typeLever.height,
               "the lever's positions lie within it, top to bottom");
static_assert (abCopyKey.y >= abCopy.y && abCopyKey.bottom() == abCopy.bottom(), "the copy key lies within its click area");
static_assert (abSwitchKey.y == abButton.y && abSwitchKey.bottom() <= abButton.bottom(), "the channel switch's plate lies within its area");
} // namespace EditorLayout
