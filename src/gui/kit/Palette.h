#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour of the pedal, in one place: the artwork generator paints the images with it and
    the editor, the panels and their widgets draw their text and fields with it. Change a value
    here, rebuild the generator, run it, and rebuild the plug-in: the images and the widgets
    follow together.
*/
namespace Palette
{
using juce::Colour;

// The enclosure: an oxblood metallic enamel, lit from the upper left.
inline const Colour enamelLight { 0xffa4313b };
inline const Colour enamelMid { 0xff74161f };
inline const Colour enamelDark { 0xff3c0910 };
inline const Colour enamelFlake { 0xffffd8c8 }; // the metal flake in the paint
inline const Colour desk { 0xff121012 };        // what shows past the rounded corners

// Silk-screen ink for every caption printed on the enamel.
inline const Colour ink { 0xfff3e7c9 };
inline const Colour inkShadow { 0x66000000 };

// The anodised control strip along the top and the plates on it.
inline const Colour stripLight { 0xff3b3b40 };
inline const Colour stripDark { 0xff17171a };
inline const Colour keyLight { 0xff3a3a3e };
inline const Colour keyDark { 0xff0f0f11 };
inline const Colour keyText { 0xffefe4c6 };

// The preset display: a warm backlit LCD read in black.
inline const Colour lcdLight { 0xffe9d28a };
inline const Colour lcdDark { 0xffb99a45 };

// Knobs: black bakelite skirt and cap, cream pointer.
inline const Colour knobLight { 0xff4a4a4f };
inline const Colour knobDark { 0xff060607 };
inline const Colour knobRidge { 0xff8d8d94 };
inline const Colour pointer { 0xfff6ecd2 };

// Chrome: lever, footswitch, washers, screws.
inline const Colour chromeLight { 0xfff7f7f9 };
inline const Colour chromeMid { 0xffa9acb3 };
inline const Colour chromeDark { 0xff3c3e44 };

// LEDs.
inline const Colour ledOff { 0xff4a0c0c };
inline const Colour ledOn { 0xffff3a22 };
inline const Colour ledGlow { 0xffff5a2a };

// The ring round the control the keyboard is on, and the flash of a channel copied onto.
inline const Colour focusRing { 0xffffc857 };
inline const Colour copyFlash { 0xffffd27a };

// Panels, dialog buttons and the about picture.
inline const Colour panelLight { 0xff2c2a2e };
inline const Colour panelDark { 0xff161517 };
inline const Colour panelRule { 0xff8a2630 };
inline const Colour panelText { 0xffd3d3d3 };
inline const Colour buttonLight { 0xff8e2631 };
inline const Colour buttonDark { 0xff4a0c14 };

// The toolkit's widgets on the panels (file list, path box, text fields, menus).
inline const Colour fieldFill { 0xff121113 };
inline const Colour fieldOutline { 0xff3a3639 };
inline const Colour dimText { 0xff8c8689 };
inline const Colour widgetPanel { 0xff1b1a1c };
inline const Colour menu { 0xff201e21 };

inline const Colour warning { 0xfff2c230 };
inline const Colour success { 0xff9ad89a };
inline const Colour error { 0xffd83a32 };
} // namespace Palette
