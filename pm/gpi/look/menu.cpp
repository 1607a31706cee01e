#include "gpi/look/menu.h"

#include "gpi/look/paint.h"
#include "gpi/look/text.h"

namespace pm::look {
namespace {

// The text of an item before and after its tab.
std::string_view Label(std::string_view text) {
    return text.substr(0, text.find('\t'));
}
std::string_view Accelerator(std::string_view text) {
    size_t tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

int BarPad(const Font& font) {
    return std::max(4, font.Metrics().avgCharWidth);
}

struct DropColumns {
    int check; // the column of check marks
    int label; // the widest label
    int gap;   // between label and accelerator
    int accel; // the widest accelerator
    int arrow; // the column of submenu arrows
    int itemHeight;
    int separatorHeight;
};

DropColumns Columns(std::span<const MenuItem> items, const Font& font) {
    const FontMetrics& fm = font.Metrics();
    DropColumns c{};
    c.check = fm.height;
    c.gap = 2 * fm.avgCharWidth;
    c.arrow = fm.height - 2;
    c.itemHeight = fm.height + 4;
    c.separatorHeight = 7;
    for (const MenuItem& it : items) {
        if (it.separator)
            continue;
        c.label = std::max(c.label, TextWidth(font, Label(it.text), kDtMnemonic));
        c.accel = std::max(c.accel, TextWidth(font, Accelerator(it.text), kDtMnemonic));
    }
    return c;
}

} // namespace

MenuLayout LayoutMenuBar(std::span<const MenuItem> items, int width, const Font& font,
                         const Metrics& m) {
    MenuLayout out;
    out.items.resize(items.size());
    int rowHeight = m.menuBarHeight - 1;
    int pad = BarPad(font);
    int x = 0, row = 0;
    size_t rowStart = 0;
    // Moves the help items of the finished row to its right end.
    auto finishRow = [&](size_t end) {
        int right = width;
        for (size_t k = end; k-- > rowStart;) {
            if (!items[k].help)
                continue;
            out.items[k].x = right - out.items[k].cx;
            right = out.items[k].x;
        }
    };
    for (size_t i = 0; i < items.size(); ++i) {
        int w =
            items[i].separator ? pad : TextWidth(font, Label(items[i].text), kDtMnemonic) + 2 * pad;
        if (items[i].buttonSeparator)
            x += pad; // room for the line before a menu button
        if (x > 0 && (x + w > width || items[i].breakBefore || items[i].breakSeparator)) {
            finishRow(i);
            rowStart = i;
            x = 0;
            ++row;
        }
        out.items[i] = Rect{x, row * rowHeight, w, rowHeight};
        x += w;
    }
    finishRow(items.size());
    out.size = Size{width, (row + 1) * rowHeight + 1};
    return out;
}

void DrawMenuBar(cairo_t* cr, const Rect& r, std::span<const MenuItem> items, const Palette& p,
                 const Font& font, const Metrics& m) {
    MenuLayout lay = LayoutMenuBar(items, r.cx, font, m);
    FillRect(cr, Rect{r.x, r.y, r.cx, r.cy - 1}, p.menu);
    HLine(cr, r.x, r.Bottom() - 1, r.cx, p.windowFrame);
    ClipScope clip(cr, r);
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        if (it.separator)
            continue;
        Rect ir = lay.items[i].Offset(r.x, r.y);
        if (it.buttonSeparator)
            VLine(cr, ir.x - BarPad(font) / 2, ir.y + 2, ir.cy - 4, p.menuText);
        Rgb fg = it.disabled ? p.disabledText : p.menuText;
        if (it.highlighted) {
            FillRect(cr, ir, p.highlightBackground);
            fg = it.disabled ? p.disabledText : p.highlightText;
        }
        if (it.framed)
            FrameRect(cr, ir, p.menuText);
        DrawText(cr, font, Label(it.text), ir, kDtCenter | kDtVCenter | kDtMnemonic,
                 TextColors{fg, p.menu, fg});
    }
}

MenuLayout LayoutDropDown(std::span<const MenuItem> items, const Font& font, const Metrics& m) {
    (void)m;
    DropColumns c = Columns(items, font);
    int inner = c.check + c.label + (c.accel > 0 ? c.gap + c.accel : 0) + c.arrow + 4;
    MenuLayout out;
    // Columns of equal width, side by side; MIS_BREAK starts the next one.
    int x = 2, y = 2, height = 2;
    for (const MenuItem& it : items) {
        if ((it.breakBefore || it.breakSeparator) && y > 2) {
            x += inner + 3;
            y = 2;
        }
        if (it.buttonSeparator)
            y += c.separatorHeight; // the line above a menu button
        int h = it.separator ? c.separatorHeight : c.itemHeight;
        out.items.push_back(Rect{x, y, inner, h});
        y += h;
        height = std::max(height, y);
    }
    out.size = Size{x + inner + 2, height + 2};
    return out;
}

void DrawCheckMark(cairo_t* cr, const Rect& r, Rgb c) {
    // A tick of two strokes, drawn without antialiasing so it stays sharp.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    double s = std::min(r.cx, r.cy);
    double x0 = r.x + (r.cx - s) / 2.0, y0 = r.y + (r.cy - s) / 2.0;
    SetColor(cr, c);
    cairo_set_line_width(cr, std::max(2.0, s / 6.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_move_to(cr, x0 + s * 0.18, y0 + s * 0.52);
    cairo_line_to(cr, x0 + s * 0.42, y0 + s * 0.76);
    cairo_line_to(cr, x0 + s * 0.84, y0 + s * 0.22);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawDropDown(cairo_t* cr, Point origin, std::span<const MenuItem> items, const Palette& p,
                  const Font& font, const Metrics& m) {
    MenuLayout lay = LayoutDropDown(items, font, m);
    DropColumns c = Columns(items, font);
    Rect whole{origin.x, origin.y, lay.size.cx, lay.size.cy};
    FillRect(cr, whole, p.menu);
    FrameRect(cr, whole, p.windowFrame);
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        Rect ir = lay.items[i].Offset(origin.x, origin.y);
        if (it.breakSeparator && ir.y == origin.y + 2)
            VLine(cr, ir.x - 2, origin.y + 2, lay.size.cy - 4, p.menuText);
        if (it.buttonSeparator)
            HLine(cr, ir.x, ir.y - c.separatorHeight / 2 - 1, ir.cx, p.menuText);
        if (it.separator) {
            HLine(cr, ir.x, ir.y + ir.cy / 2, ir.cx, p.menuText);
            continue;
        }
        Rgb bg = p.menu, fg = p.menuText;
        if (it.highlighted) {
            bg = p.highlightBackground;
            fg = p.highlightText;
            FillRect(cr, ir, bg);
        }
        if (it.disabled)
            fg = p.disabledText;
        if (it.framed)
            FrameRect(cr, ir, fg);
        TextColors tc{fg, bg, fg};
        if (it.checked)
            DrawCheckMark(cr, Rect{ir.x + 2, ir.y + 2, c.check - 4, ir.cy - 4}, fg);
        Rect labelRect{ir.x + c.check, ir.y, c.label + 2, ir.cy};
        DrawText(cr, font, Label(it.text), labelRect, kDtLeft | kDtVCenter | kDtMnemonic, tc);
        std::string_view accel = Accelerator(it.text);
        if (!accel.empty()) {
            Rect accelRect{ir.Right() - c.arrow - 2 - c.accel, ir.y, c.accel, ir.cy};
            DrawText(cr, font, accel, accelRect, kDtRight | kDtVCenter | kDtMnemonic, tc);
        }
        if (it.submenu) {
            Rect arrowRect{ir.Right() - c.arrow, ir.y, c.arrow, ir.cy};
            DrawArrow(cr, arrowRect, Arrow::Right, std::max(5, (c.arrow / 2) | 1), fg);
        }
    }
}

int MenuHitTest(const MenuLayout& layout, std::span<const MenuItem> items, Point pt) {
    for (size_t i = 0; i < layout.items.size() && i < items.size(); ++i)
        if (!items[i].separator && layout.items[i].Contains(pt))
            return int(i);
    return -1;
}

} // namespace pm::look
