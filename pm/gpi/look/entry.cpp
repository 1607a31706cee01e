#include "gpi/look/entry.h"

#include "gpi/look/paint.h"
#include "gpi/look/text.h"

#include <string>

namespace pm::look {
namespace {

int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

// The text as shown: asterisks for an unreadable field.
std::string Shown(const EntryState& s) {
    if (s.unreadable)
        return std::string(s.text.size(), '*');
    return std::string(s.text);
}

// Width of the characters [from, to) of what is shown (the field keeps one
// byte a character).
int Span(const std::string& shown, int from, int to, const Font& font) {
    if (to <= from)
        return 0;
    return font.Width(ToUtf8(std::string_view(shown).substr(from, to - from)));
}

} // namespace

Rect EntryTextRect(const Rect& r, bool margin) {
    return margin ? r.Inset(4, 3) : r.Inset(1, 0);
}

int EntryCharX(const EntryState& s, int index, const Font& font) {
    std::string shown = Shown(s);
    int n = int(shown.size());
    int first = Clamp(s.firstVisible, 0, n);
    index = Clamp(index, 0, n);
    return s.textOffset +
           (index >= first ? Span(shown, first, index, font) : -Span(shown, index, first, font));
}

int EntryHitTest(const EntryState& s, int x, const Font& font) {
    std::string shown = Shown(s);
    int n = int(shown.size());
    int first = Clamp(s.firstVisible, 0, n);
    x -= s.textOffset;
    if (x <= 0)
        return first;
    int left = 0;
    for (int i = first; i < n; ++i) {
        int right = left + Span(shown, i, i + 1, font);
        if (x < (left + right + 1) / 2)
            return i;
        left = right;
    }
    return n;
}

int EntryScrollToCursor(const EntryState& s, int width, const Font& font) {
    std::string shown = Shown(s);
    int n = int(shown.size());
    int cursor = Clamp(s.cursor, 0, n);
    int first = Clamp(s.firstVisible, 0, n);
    if (cursor < first)
        return cursor;
    while (first < cursor && Span(shown, first, cursor, font) >= width)
        ++first;
    return first;
}

int EntryAlignOffset(const EntryState& s, int width, const Font& font, EntryAlign align) {
    if (align == EntryAlign::Left || s.firstVisible > 0)
        return 0;
    std::string shown = Shown(s);
    int w = Span(shown, 0, int(shown.size()), font);
    if (w >= width)
        return 0;
    return align == EntryAlign::Center ? (width - w) / 2 : width - w - 2; // room for the cursor
}

void DrawEntryField(cairo_t* cr, const Rect& r, const EntryState& s, const Palette& p,
                    const Font& font) {
    FillRect(cr, r, p.window);
    if (s.margin) {
        Bevel(cr, r, p.buttonDark, p.buttonLight, 1);
        FrameRect(cr, r.Inset(1), p.windowFrame);
    }
    Rect tr = EntryTextRect(r, s.margin);
    std::string shown = Shown(s);
    int n = int(shown.size());
    int first = Clamp(s.firstVisible, 0, n);
    const FontMetrics& fm = font.Metrics();
    // A field lower than a line with its margin (dialog templates give one
    // character's height) shows the line centred, clipped only by its border.
    if (tr.cy < fm.height) {
        int inner = s.margin ? 2 : 0;
        tr.y = r.y + inner;
        tr.cy = r.cy - 2 * inner;
    }
    int top = tr.y + (tr.cy - fm.height) / 2;
    ClipScope clip(cr, tr);
    Rgb fg = s.disabled ? p.disabledText : p.windowText;
    SetColor(cr, fg);
    int left = tr.x + s.textOffset;
    font.Show(cr, left, top, ToUtf8(std::string_view(shown).substr(first)));
    int selStart = Clamp(std::min(s.selStart, s.selEnd), first, n);
    int selEnd = Clamp(std::max(s.selStart, s.selEnd), first, n);
    if (s.focused && selEnd > selStart) {
        int x0 = left + Span(shown, first, selStart, font);
        int x1 = left + Span(shown, first, selEnd, font);
        Rect sel{x0, top, x1 - x0, fm.height};
        FillRect(cr, sel, p.highlightBackground);
        ClipScope selClip(cr, sel);
        SetColor(cr, p.highlightText);
        font.Show(cr, x0, top, ToUtf8(std::string_view(shown).substr(selStart, selEnd - selStart)));
    }
    if (s.focused && s.cursorOn && !s.readOnly && !s.disabled) {
        int cx = tr.x + EntryCharX(s, s.cursor, font);
        if (cx >= tr.x && cx <= tr.Right())
            FillRect(cr, Rect{std::min(cx, tr.Right() - 2), top, 2, fm.height}, p.windowText);
    }
}

} // namespace pm::look
