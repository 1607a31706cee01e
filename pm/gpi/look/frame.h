// The frame controls: borders, title bar, system-menu button, minimize and
// maximize buttons, and the icon title under a minimized window.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <string_view>

namespace pm::look {

enum class BorderKind { Sizing, Dialog, Thin };

// Width of a border of that kind.
int BorderWidth(BorderKind kind, const Metrics& m);
// The rectangle inside the border of a frame of the given outer rectangle.
Rect InsideBorder(const Rect& outer, BorderKind kind, const Metrics& m);
// Draws the border band inside outer (the inside is left alone). A sizing
// border has marks across it where the corner zones begin.
void DrawBorder(cairo_t* cr, const Rect& outer, BorderKind kind, bool active, const Palette& p,
                const Metrics& m);
// Where the corner marks of a sizing border sit: this far from each corner.
int CornerMarkDistance(const Metrics& m);

// The title bar: filled, text centred (left aligned and clipped when it
// does not fit), a line along the bottom.
void DrawTitleBar(cairo_t* cr, const Rect& r, std::string_view title, bool active, const Palette& p,
                  const Font& font);

// The system-menu button: a small bar in a box; pressed while its menu is
// open.
void DrawSysMenuButton(cairo_t* cr, const Rect& r, bool pressed, const Palette& p);

enum class MinMaxGlyph { Minimize, Maximize, Restore };
void DrawMinMaxButton(cairo_t* cr, const Rect& r, MinMaxGlyph glyph, bool pressed,
                      const Palette& p);

// The icon title: the size of its box for a text, and the box drawn.
struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
Size MeasureIconTitle(const Font& font, std::string_view text);
void DrawIconTitle(cairo_t* cr, const Rect& r, std::string_view text, bool active, const Palette& p,
                   const Font& font);

} // namespace pm::look
