#include "gpi/look/combo.h"

#include "gpi/look/paint.h"

namespace pm::look {

int ComboFieldHeight(const Font& font) {
    return font.Metrics().height + 6;
}

ComboLayout LayoutComboBox(const Rect& r, ComboKind kind, const Font& font, const Metrics& m) {
    ComboLayout l;
    int row = std::min(r.cy, ComboFieldHeight(font));
    if (kind == ComboKind::Simple) {
        l.field = Rect{r.x, r.y, r.cx, row};
        // A gap of two pixels between the field and its list.
        l.list = Rect{r.x, r.y + row + 2, r.cx, std::max(0, r.cy - row - 2)};
        return l;
    }
    int w = std::min(r.cx, std::max(m.scrollBarWidth, row));
    l.button = Rect{r.Right() - w, r.y, w, row};
    l.field = Rect{r.x, r.y, std::max(0, r.cx - w - 1), row};
    return l;
}

void DrawComboBox(cairo_t* cr, const Rect& r, ComboKind kind, bool buttonPressed, bool disabled,
                  const Palette& p, const Font& font, const Metrics& m) {
    ComboLayout l = LayoutComboBox(r, kind, font, m);
    FillRect(cr, r, p.dialogBackground);
    if (l.button.Empty())
        return;
    FillRect(cr, l.button, p.buttonMiddle);
    FrameRect(cr, l.button, p.windowFrame);
    Rect face = l.button.Inset(1);
    if (buttonPressed)
        Bevel(cr, face, p.buttonDark, p.buttonMiddle, 1);
    else
        Bevel(cr, face, p.buttonLight, p.buttonDark, face.cx > 10 && face.cy > 10 ? 2 : 1);
    Rect glyph = buttonPressed ? face.Offset(1, 1) : face;
    Rgb c = disabled ? p.disabledText : p.windowText;
    int size = std::max(3, (std::min(glyph.cx, glyph.cy) / 2) | 1);
    // The arrow with a bar under it: this button drops a list.
    Rect upper{glyph.x, glyph.y, glyph.cx, glyph.cy - 3};
    DrawArrow(cr, upper, Arrow::Down, size, c);
    HLine(cr, glyph.x + (glyph.cx - size) / 2, glyph.Bottom() - 4, size, c);
}

} // namespace pm::look
