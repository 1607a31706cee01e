#include "gpi/look/statics.h"

#include "gpi/look/paint.h"
#include "gpi/look/text.h"

namespace pm::look {

int DrawStaticText(cairo_t* cr, const Rect& r, std::string_view text, unsigned flags, bool disabled,
                   Rgb background, const Palette& p, const Font& font) {
    FillRect(cr, r, background);
    if (disabled)
        flags |= kDtHalftone;
    TextColors tc{p.windowText, background, p.disabledText};
    return DrawTextBlock(cr, font, text, r, flags & ~kDtEraseRect, tc);
}

void DrawStaticRect(cairo_t* cr, const Rect& r, StaticFill fill, Rgb background, const Palette& p) {
    switch (fill) {
    case StaticFill::Foreground: FillRect(cr, r, p.windowFrame); break;
    case StaticFill::Halftone: HalftoneRect(cr, r, background, p.windowFrame); break;
    case StaticFill::Background: FillRect(cr, r, background); break;
    }
}

void DrawStaticFrame(cairo_t* cr, const Rect& r, StaticFill fill, Rgb background,
                     const Palette& p) {
    switch (fill) {
    case StaticFill::Foreground: FrameRect(cr, r, p.windowFrame); break;
    case StaticFill::Halftone: FrameRect(cr, r, p.buttonDark); break;
    case StaticFill::Background: FrameRect(cr, r, background); break;
    }
}

} // namespace pm::look
