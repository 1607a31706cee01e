#include "gpi/look/palette.h"

namespace pm::look {

Palette DefaultPalette() {
    Palette p;
    p.window = Rgb::FromLong(0xFFFFFF);
    p.windowText = Rgb::FromLong(0x000000);
    p.windowFrame = Rgb::FromLong(0x000000);
    p.activeTitle = Rgb::FromLong(0x000080);
    p.inactiveTitle = Rgb::FromLong(0xFFFFFF);
    p.titleText = Rgb::FromLong(0xFFFFFF);
    p.inactiveTitleText = Rgb::FromLong(0x000000);
    p.activeBorder = Rgb::FromLong(0xC0C0C0);
    p.inactiveBorder = Rgb::FromLong(0xC0C0C0);
    p.menu = Rgb::FromLong(0xFFFFFF);
    p.menuText = Rgb::FromLong(0x000000);
    p.background = Rgb::FromLong(0x008080);
    p.dialogBackground = Rgb::FromLong(0xC0C0C0);
    p.buttonLight = Rgb::FromLong(0xFFFFFF);
    p.buttonMiddle = Rgb::FromLong(0xC0C0C0);
    p.buttonDark = Rgb::FromLong(0x808080);
    p.scrollBar = Rgb::FromLong(0xC0C0C0);
    p.highlightBackground = Rgb::FromLong(0x000080);
    p.highlightText = Rgb::FromLong(0xFFFFFF);
    p.disabledText = Rgb::FromLong(0x808080);
    p.iconText = Rgb::FromLong(0x000000);
    return p;
}

// The system colour indices of the platform and the entries they name.
Rgb* PaletteEntry(Palette& p, long sysColor) {
    switch (sysColor) {
    case -41: return &p.buttonLight;         // SYSCLR_BUTTONLIGHT
    case -40: return &p.buttonMiddle;        // SYSCLR_BUTTONMIDDLE
    case -39: return &p.buttonDark;          // SYSCLR_BUTTONDARK
    case -35: return &p.iconText;            // SYSCLR_ICONTEXT
    case -34: return &p.dialogBackground;    // SYSCLR_DIALOGBACKGROUND
    case -33: return &p.highlightText;       // SYSCLR_HILITEFOREGROUND
    case -32: return &p.highlightBackground; // SYSCLR_HILITEBACKGROUND
    case -29: return &p.inactiveTitleText;   // SYSCLR_INACTIVETITLETEXT
    case -28: return &p.titleText;           // SYSCLR_ACTIVETITLETEXT
    case -25: return &p.scrollBar;           // SYSCLR_SCROLLBAR
    case -24: return &p.background;          // SYSCLR_BACKGROUND
    case -23: return &p.activeTitle;         // SYSCLR_ACTIVETITLE
    case -22: return &p.inactiveTitle;       // SYSCLR_INACTIVETITLE
    case -21: return &p.menu;                // SYSCLR_MENU
    case -20: return &p.window;              // SYSCLR_WINDOW
    case -19: return &p.windowFrame;         // SYSCLR_WINDOWFRAME
    case -18: return &p.menuText;            // SYSCLR_MENUTEXT
    case -17: return &p.windowText;          // SYSCLR_WINDOWTEXT
    case -16: return &p.titleText;           // SYSCLR_TITLETEXT
    case -15: return &p.activeBorder;        // SYSCLR_ACTIVEBORDER
    case -14: return &p.inactiveBorder;      // SYSCLR_INACTIVEBORDER
    case -46: return &p.disabledText;        // SYSCLR_MENUDISABLEDTEXT
    default: return nullptr;
    }
}

const Rgb* PaletteEntry(const Palette& p, long sysColor) {
    return PaletteEntry(const_cast<Palette&>(p), sysColor);
}

} // namespace pm::look
