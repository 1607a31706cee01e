#include "gpi/look/frame.h"

#include "gpi/look/paint.h"
#include "gpi/look/text.h"

namespace pm::look {

int BorderWidth(BorderKind kind, const Metrics& m) {
    switch (kind) {
    case BorderKind::Sizing: return m.sizeBorder;
    case BorderKind::Dialog: return m.dlgBorder;
    case BorderKind::Thin: return m.border;
    }
    return 0;
}

Rect InsideBorder(const Rect& outer, BorderKind kind, const Metrics& m) {
    return outer.Inset(BorderWidth(kind, m));
}

int CornerMarkDistance(const Metrics& m) {
    return m.sizeBorder + m.titleBarHeight;
}

void DrawBorder(cairo_t* cr, const Rect& outer, BorderKind kind, bool active, const Palette& p,
                const Metrics& m) {
    int w = BorderWidth(kind, m);
    if (kind == BorderKind::Thin || w < 3) {
        FrameRect(cr, outer, p.windowFrame, w);
        return;
    }
    // Two lines with a band between them.
    Rgb band = kind == BorderKind::Sizing ? (active ? p.activeBorder : p.inactiveBorder)
                                          : (active ? p.activeTitle : p.inactiveTitle);
    FrameRect(cr, outer.Inset(1), band, w - 2);
    FrameRect(cr, outer, p.windowFrame);
    FrameRect(cr, outer.Inset(w - 1), p.windowFrame);
    if (kind != BorderKind::Sizing)
        return;
    int d = CornerMarkDistance(m);
    if (outer.cx > 2 * d) {
        for (int x : {outer.x + d, outer.Right() - d - 1}) {
            VLine(cr, x, outer.y, w, p.windowFrame);
            VLine(cr, x, outer.Bottom() - w, w, p.windowFrame);
        }
    }
    if (outer.cy > 2 * d) {
        for (int y : {outer.y + d, outer.Bottom() - d - 1}) {
            HLine(cr, outer.x, y, w, p.windowFrame);
            HLine(cr, outer.Right() - w, y, w, p.windowFrame);
        }
    }
}

void DrawTitleBar(cairo_t* cr, const Rect& r, std::string_view title, bool active, const Palette& p,
                  const Font& font) {
    Rect band{r.x, r.y, r.cx, r.cy - 1};
    FillRect(cr, band, active ? p.activeTitle : p.inactiveTitle);
    HLine(cr, r.x, r.Bottom() - 1, r.cx, p.windowFrame);
    Rect textRect = band.Inset(4, 0);
    unsigned flags = kDtVCenter;
    flags |= TextWidth(font, title) <= textRect.cx ? kDtCenter : kDtLeft;
    Rgb fg = active ? p.titleText : p.inactiveTitleText;
    DrawText(cr, font, title, textRect, flags, TextColors{fg, fg, fg});
}

void DrawSysMenuButton(cairo_t* cr, const Rect& r, bool pressed, const Palette& p) {
    Rect face{r.x, r.y, r.cx - 1, r.cy - 1};
    FillRect(cr, face, pressed ? p.buttonDark : p.buttonMiddle);
    VLine(cr, r.Right() - 1, r.y, r.cy, p.windowFrame);
    HLine(cr, r.x, r.Bottom() - 1, r.cx, p.windowFrame);
    // The bar: a white slab with a black outline and a shadow.
    int bw = std::max(6, face.cx * 9 / 16);
    int bh = std::max(3, face.cy / 6);
    Rect bar{face.x + (face.cx - bw) / 2, face.y + (face.cy - bh) / 2, bw, bh};
    FillRect(cr, bar.Offset(1, 1), pressed ? p.windowFrame : p.buttonDark);
    FillRect(cr, bar, p.buttonLight);
    FrameRect(cr, bar, p.windowFrame);
}

void DrawMinMaxButton(cairo_t* cr, const Rect& r, MinMaxGlyph glyph, bool pressed,
                      const Palette& p) {
    VLine(cr, r.x, r.y, r.cy, p.windowFrame);
    HLine(cr, r.x, r.Bottom() - 1, r.cx, p.windowFrame);
    Rect face{r.x + 1, r.y, r.cx - 1, r.cy - 1};
    FillRect(cr, face, p.buttonMiddle);
    if (pressed)
        Bevel(cr, face, p.buttonDark, p.buttonMiddle, 1);
    else
        Bevel(cr, face, p.buttonLight, p.buttonDark, 2);
    Rect inner = face.Offset(pressed ? 1 : 0, pressed ? 1 : 0);
    int size = std::max(5, (face.cx / 2) | 1);
    if (glyph == MinMaxGlyph::Restore) {
        int h = (size + 1) / 2;
        Rect upper{inner.x, inner.y + inner.cy / 2 - h - 1, inner.cx, h + 1};
        Rect lower{inner.x, inner.y + inner.cy / 2 + 1, inner.cx, h + 1};
        DrawArrow(cr, upper, Arrow::Up, size, p.windowText);
        DrawArrow(cr, lower, Arrow::Down, size, p.windowText);
    } else {
        DrawArrow(cr, inner, glyph == MinMaxGlyph::Minimize ? Arrow::Down : Arrow::Up, size,
                  p.windowText);
    }
}

Size MeasureIconTitle(const Font& font, std::string_view text) {
    return Size{TextWidth(font, text) + 6, font.Metrics().height + 2};
}

void DrawIconTitle(cairo_t* cr, const Rect& r, std::string_view text, bool active, const Palette& p,
                   const Font& font) {
    Rgb bg = active ? p.highlightBackground : p.window;
    Rgb fg = active ? p.highlightText : p.iconText;
    FillRect(cr, r, bg);
    FrameRect(cr, r, p.windowFrame);
    DrawText(cr, font, text, r.Inset(3, 1), kDtCenter | kDtVCenter, TextColors{fg, bg, fg});
}

} // namespace pm::look
