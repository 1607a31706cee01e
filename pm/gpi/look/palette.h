// The colours every element draws with, named after the system colours.
// Every draw function takes the palette, so a colour change only needs a
// repaint with the new record.
#pragma once

#include <cstdint>

namespace pm::look {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    // The platform's colour value: 0x00RRGGBB.
    static constexpr Rgb FromLong(uint32_t v) {
        return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
    constexpr uint32_t ToLong() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Palette {
    Rgb window;              // client and control backgrounds
    Rgb windowText;          // text on window
    Rgb windowFrame;         // the thin frame lines
    Rgb activeTitle;         // title bar of the active frame
    Rgb inactiveTitle;       // title bar of other frames
    Rgb titleText;           // text on the active title bar
    Rgb inactiveTitleText;   // text on an inactive title bar
    Rgb activeBorder;        // sizing border of the active frame
    Rgb inactiveBorder;      // sizing border of other frames
    Rgb menu;                // menu background
    Rgb menuText;            // menu text
    Rgb background;          // the desktop
    Rgb dialogBackground;    // dialog faces
    Rgb buttonLight;         // bevel highlight
    Rgb buttonMiddle;        // button face
    Rgb buttonDark;          // bevel shadow
    Rgb scrollBar;           // scroll-bar shaft
    Rgb highlightBackground; // selection background
    Rgb highlightText;       // selection text
    Rgb disabledText;        // greyed text
    Rgb iconText;            // icon title text
};

// The look of the 1.x desktop: light grey dialogs, a dark blue active
// title with white text, white windows, black text, grey sizing borders.
Palette DefaultPalette();

// The palette entry of a system colour index (the platform's negative
// SYSCLR_ values), or nullptr for an index this palette does not carry.
Rgb* PaletteEntry(Palette& palette, long sysColor);
const Rgb* PaletteEntry(const Palette& palette, long sysColor);

} // namespace pm::look
