// Static controls: text, filled rectangles and framed rectangles.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <string_view>

namespace pm::look {

// Text with the text flags of the control (kDtWordBreak wraps into as many
// lines as fit, "\r" and "\n" break lines); returns the bytes drawn.
int DrawStaticText(cairo_t* cr, const Rect& r, std::string_view text, unsigned flags, bool disabled,
                   Rgb background, const Palette& p, const Font& font);

// The colour a filled or framed static takes: the frame colour, a halftone
// of it, or the background of the owner.
enum class StaticFill { Foreground, Halftone, Background };
void DrawStaticRect(cairo_t* cr, const Rect& r, StaticFill fill, Rgb background, const Palette& p);
void DrawStaticFrame(cairo_t* cr, const Rect& r, StaticFill fill, Rgb background, const Palette& p);

} // namespace pm::look
