#include "gpi/look/buttons.h"

#include "gpi/look/menu.h"
#include "gpi/look/paint.h"
#include "gpi/look/text.h"

#include <cmath>

namespace pm::look {

int PushButtonBorder(const ButtonState& s) {
    return s.isDefault ? 2 : 1;
}

void DrawPushButton(cairo_t* cr, const Rect& r, std::string_view text, const ButtonState& s,
                    const Palette& p, const Font& font) {
    int border = PushButtonBorder(s);
    FrameRect(cr, r, p.windowFrame, border);
    Rect face = r.Inset(border);
    FillRect(cr, face, p.buttonMiddle);
    if (s.pressed)
        Bevel(cr, face, p.buttonDark, p.buttonMiddle, 1);
    else
        Bevel(cr, face, p.buttonLight, p.buttonDark, 2);
    Rect content = face.Inset(1).Offset(s.pressed ? 1 : 0, s.pressed ? 1 : 0);
    Rgb fg = s.disabled ? p.disabledText : p.windowText;
    DrawText(cr, font, text, content, kDtCenter | kDtVCenter | kDtMnemonic,
             TextColors{fg, p.buttonMiddle, fg});
    if (s.focused && !s.disabled) {
        int w = std::min(TextWidth(font, text, kDtMnemonic) + 6, content.cx);
        int h = std::min(font.Metrics().height + 2, content.cy);
        Rect focus{content.x + (content.cx - w) / 2, content.y + (content.cy - h) / 2, w, h};
        DottedRect(cr, focus, p.windowText);
    }
}

Rect CheckBoxRect(const Rect& r, const Metrics& m) {
    int s = std::min(m.checkBoxSize, r.cy);
    return Rect{r.x, r.y + (r.cy - s) / 2, s, s};
}

Rect CheckTextRect(const Rect& r, std::string_view text, const Font& font, const Metrics& m) {
    Rect box = CheckBoxRect(r, m);
    int x = box.Right() + std::max(4, font.Metrics().avgCharWidth);
    int w = std::min(TextWidth(font, text, kDtMnemonic), r.Right() - x);
    return Rect{x, r.y, std::max(w, 0), r.cy};
}

namespace {

void Circle(cairo_t* cr, double cx, double cy, double radius, Rgb c) {
    SetColor(cr, c);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

} // namespace

void DrawCheckButton(cairo_t* cr, const Rect& r, CheckKind kind, std::string_view text,
                     const CheckState& s, Rgb background, const Palette& p, const Font& font,
                     const Metrics& m) {
    FillRect(cr, r, background);
    Rect box = CheckBoxRect(r, m);
    Rgb line = s.disabled ? p.disabledText : p.windowFrame;
    Rgb face = s.pressed ? p.buttonMiddle : p.window;
    if (kind == CheckKind::Radio) {
        double cx = box.x + box.cx / 2.0, cy = box.y + box.cy / 2.0;
        Circle(cr, cx, cy, box.cx / 2.0, line);
        Circle(cr, cx, cy, box.cx / 2.0 - 1.2, face);
        if (s.check)
            Circle(cr, cx, cy, std::max(1.5, box.cx / 4.5), line);
    } else {
        FillRect(cr, box, face);
        FrameRect(cr, box, line);
        Rect inside = box.Inset(1);
        if (s.check == 1)
            DrawCheckMark(cr, inside.Inset(1), s.disabled ? p.disabledText : p.windowText);
        else if (s.check == 2 && kind == CheckKind::ThreeState)
            HalftoneRect(cr, inside.Inset(1), face, p.buttonDark);
    }
    Rect tr = CheckTextRect(r, text, font, m);
    Rgb fg = s.disabled ? p.disabledText : p.windowText;
    DrawText(cr, font, text, Rect{tr.x, r.y, r.Right() - tr.x, r.cy},
             kDtLeft | kDtVCenter | kDtMnemonic, TextColors{fg, background, fg});
    if (s.focused && !s.disabled && tr.cx > 0) {
        int h = std::min(font.Metrics().height + 2, r.cy);
        DottedRect(
            cr, Rect{tr.x - 2, r.y + (r.cy - h) / 2, std::min(tr.cx + 4, r.Right() - tr.x + 2), h},
            p.windowText);
    }
}

namespace {

// The frame's line and the label's place on it (empty without text).
void GroupBoxParts(const Rect& r, std::string_view text, const Font& font, Rect& frame,
                   Rect& label) {
    int h = font.Metrics().height;
    int lineY = r.y + h / 2;
    frame = Rect{r.x, lineY, r.cx, r.Bottom() - lineY};
    label = Rect{};
    if (text.empty())
        return;
    int inset = std::max(4, font.Metrics().avgCharWidth);
    int w = std::min(TextWidth(font, text, kDtMnemonic) + 4, r.cx - 2 * inset);
    if (w > 0)
        label = Rect{r.x + inset, r.y, w, h};
}

} // namespace

std::vector<Rect> GroupBoxShape(const Rect& r, std::string_view text, const Font& font) {
    Rect frame, label;
    GroupBoxParts(r, text, font, frame, label);
    std::vector<Rect> parts{
        {frame.x, frame.y, frame.cx, 1},
        {frame.x, frame.Bottom() - 1, frame.cx, 1},
        {frame.x, frame.y, 1, frame.cy},
        {frame.Right() - 1, frame.y, 1, frame.cy},
    };
    if (!label.Empty())
        parts.push_back(label);
    return parts;
}

void DrawGroupBox(cairo_t* cr, const Rect& r, std::string_view text, bool disabled, Rgb background,
                  const Palette& p, const Font& font) {
    Rect frame, label;
    GroupBoxParts(r, text, font, frame, label);
    FrameRect(cr, frame, p.windowFrame);
    if (label.Empty())
        return;
    FillRect(cr, label, background);
    Rgb fg = disabled ? p.disabledText : p.windowText;
    DrawText(cr, font, text, label.Inset(2, 0), kDtLeft | kDtTop | kDtMnemonic,
             TextColors{fg, background, fg});
}

} // namespace pm::look
