// Renders every element of the look, in its states, onto one sheet and
// writes it as a PNG: look_sheet [output.png]
#include "gpi/look/buttons.h"
#include "gpi/look/entry.h"
#include "gpi/look/frame.h"
#include "gpi/look/icons.h"
#include "gpi/look/listbox.h"
#include "gpi/look/menu.h"
#include "gpi/look/paint.h"
#include "gpi/look/scrollbar.h"
#include "gpi/look/statics.h"
#include "gpi/look/text.h"

#include <cairo.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace pm::look;

namespace {

struct Sheet {
    cairo_t* cr;
    Palette p = DefaultPalette();
    const Font& font = Font::System();
    Metrics m = SystemMetrics(Font::System());

    void Caption(int x, int y, std::string_view text) {
        DrawText(cr, font, text, Rect{x, y, 600, font.Metrics().height}, kDtLeft,
                 TextColors{p.windowText, p.window, p.disabledText});
    }
};

// A frame window with all its frame controls; returns the client area.
Rect DrawWindow(Sheet& s, const Rect& outer, BorderKind border, bool active, std::string_view title,
                bool minMax, std::span<const MenuItem> menu, Rgb clientColor) {
    DrawBorder(s.cr, outer, border, active, s.p, s.m);
    Rect in = InsideBorder(outer, border, s.m);
    int th = s.m.titleBarHeight;
    Rect row{in.x, in.y, in.cx, th};
    DrawSysMenuButton(s.cr, Rect{row.x, row.y, th, th}, false, s.p);
    int right = row.Right();
    if (minMax) {
        DrawMinMaxButton(s.cr, Rect{right - s.m.minMaxWidth, row.y, s.m.minMaxWidth, th},
                         MinMaxGlyph::Maximize, false, s.p);
        DrawMinMaxButton(s.cr, Rect{right - 2 * s.m.minMaxWidth, row.y, s.m.minMaxWidth, th},
                         MinMaxGlyph::Minimize, false, s.p);
        right -= 2 * s.m.minMaxWidth;
    }
    DrawTitleBar(s.cr, Rect{row.x + th, row.y, right - row.x - th, th}, title, active, s.p, s.font);
    int y = row.Bottom();
    if (!menu.empty()) {
        MenuLayout lay = LayoutMenuBar(menu, in.cx, s.font, s.m);
        DrawMenuBar(s.cr, Rect{in.x, y, in.cx, lay.size.cy}, menu, s.p, s.font, s.m);
        y += lay.size.cy;
    }
    Rect client{in.x, y, in.cx, in.Bottom() - y};
    FillRect(s.cr, client, clientColor);
    return client;
}

void MainWindowSample(Sheet& s, int x, int y) {
    static const MenuItem bar[] = {
        {"~Display"}, {"~SaveScreen", false, false, false, true},
        {"~Tiler"},   {"~Goodies"},
        {"~Options"}, {"Ctl+Sft+F1=Help", false, false, false, false, false, false, true}};
    DialogBase base = s.font.DlgBase();
    int cx = base.ToPixelsX(290) + 2 * s.m.dlgBorder;
    Rect outer{x, y, cx,
               base.ToPixelsY(108) + s.m.titleBarHeight + s.m.menuBarHeight + 2 * s.m.dlgBorder};
    Rect client = DrawWindow(s, outer, BorderKind::Dialog, true, "Parlanizer", true, bar,
                             s.p.dialogBackground);
    // Dialog coordinates have the origin at the bottom left.
    auto du = [&](int dx, int dy, int dcx, int dcy) {
        return Rect{client.x + base.ToPixelsX(dx), client.Bottom() - base.ToPixelsY(dy + dcy),
                    base.ToPixelsX(dcx), base.ToPixelsY(dcy)};
    };
    static const char* const names[] = {"~Flash", "~Hide", "~Show",    "~Move",
                                        "S~tyle", "~Kill", "~Refresh", "~User Button"};
    for (int i = 0; i < 8; ++i) {
        ButtonState bs;
        bs.isDefault = i == 0;
        bs.disabled = i == 7;
        DrawPushButton(s.cr, du(4 + (i % 4) * 71, i < 4 ? 16 : 3, 66, 11), names[i], bs, s.p,
                       s.font);
    }
    static const char* const windows[] = {"0x0400:0001  #1  Parlanizer",
                                          "0x0400:0023  #1  Task List",
                                          "0x0600:0011  #1  Start Programs",
                                          "0x0800:0002  XTerm  xterm",
                                          "0x0800:0007  VioShield  OS/2 Window",
                                          "0x0a00:0001  #1  Clock",
                                          "0x0c00:0004  #1  Group - Main",
                                          "0x0e00:0001  #32765  (icon title)",
                                          "0x1000:0001  #1  Editor"};
    std::vector<ListBoxItem> items;
    for (int i = 0; i < 9; ++i)
        items.push_back(ListBoxItem{windows[i], i == 2});
    ListBoxState ls;
    ls.items = items;
    ls.top = 1;
    ls.cursor = 2;
    ls.focused = true;
    DrawListBox(s.cr, du(4, 31, 282, 74), ls, s.p, s.font, s.m);
}

void OptionsDialogSample(Sheet& s, int x, int y) {
    DialogBase base = s.font.DlgBase();
    Rect outer{x, y, base.ToPixelsX(210) + 2 * s.m.dlgBorder,
               base.ToPixelsY(147) + s.m.titleBarHeight + 2 * s.m.dlgBorder};
    Rect client = DrawWindow(s, outer, BorderKind::Dialog, false, "Parlan Sound Options", false, {},
                             s.p.dialogBackground);
    auto du = [&](int dx, int dy, int dcx, int dcy) {
        return Rect{client.x + base.ToPixelsX(dx), client.Bottom() - base.ToPixelsY(dy + dcy),
                    base.ToPixelsX(dcx), base.ToPixelsY(dcy)};
    };
    Rgb bg = s.p.dialogBackground;
    DrawGroupBox(s.cr, du(4, 60, 200, 82), "Sound during", false, bg, s.p, s.font);
    DrawStaticText(s.cr, du(10, 122, 190, 8), "Select the events that make a sound:", kDtLeft,
                   false, bg, s.p, s.font);
    const char* const boxes[] = {"~Tiling and cascading", "~Hiding and showing", "~Error messages",
                                 "~Demo"};
    for (int i = 0; i < 4; ++i) {
        CheckState cs;
        cs.check = i % 2 == 0;
        cs.focused = i == 0;
        DrawCheckButton(s.cr, du(14, 106 - i * 12, 170, 10), CheckKind::CheckBox, boxes[i], cs, bg,
                        s.p, s.font, s.m);
    }
    DrawStaticText(s.cr, du(6, 38, 196, 16),
                   "Duration of each sound in milliseconds (a long text that wraps at words):",
                   kDtLeft | kDtWordBreak, false, bg, s.p, s.font);
    EntryState es;
    es.text = "150";
    es.margin = true;
    es.focused = true;
    es.selStart = 0;
    es.selEnd = 3;
    es.cursor = 3;
    DrawEntryField(s.cr, du(140, 24, 40, 12), es, s.p, s.font);
    ButtonState def;
    def.isDefault = true;
    def.focused = true;
    DrawPushButton(s.cr, du(6, 3, 38, 11), "~Save", def, s.p, s.font);
    DrawPushButton(s.cr, du(56, 3, 38, 11), "C~ancel", ButtonState{}, s.p, s.font);
}

} // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "look-sheet.png";
    const int W = 1400, H = 1000;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surface);
    Sheet s{cr};
    const Palette& p = s.p;
    const Font& font = s.font;
    const Metrics& m = s.m;
    FillRect(cr, Rect{0, 0, W, H}, p.window);
    int lh = font.Metrics().height;

    // Column 1: the two windows.
    MainWindowSample(s, 10, 10);
    OptionsDialogSample(s, 10, 330);

    // A sizeable inactive frame with a client and scroll bars.
    {
        static const MenuItem bar[] = {{"~File"}, {"~Edit", false, false, true}, {"~Window"}};
        Rect client = DrawWindow(s, Rect{10, 690, 330, 200}, BorderKind::Sizing, false,
                                 "Inactive sizeable frame", true, bar, p.window);
        int sw = m.scrollBarWidth;
        ScrollBarState v{true, 30, 0, 100, 25};
        DrawScrollBar(cr, Rect{client.Right() - sw, client.y, sw, client.cy - sw + 1}, v, p, m);
        ScrollBarState h{false, 0, 0, 50, 0};
        DrawScrollBar(cr, Rect{client.x, client.Bottom() - sw, client.cx - sw + 1, sw}, h, p, m);
        Rect text = client.Inset(6, 4);
        text.cx -= sw;
        DrawTextBlock(
            cr, font,
            "A sizeable frame.\nThe sizing border has its corner marks;\r\nthe bars scroll.", text,
            kDtLeft | kDtWordBreak, TextColors{p.windowText, p.window, p.disabledText});
    }
    {
        Rect client = DrawWindow(s, Rect{350, 690, 230, 200}, BorderKind::Sizing, true,
                                 "Active sizeable", true, {}, p.window);
        DrawTextBlock(cr, font, "Client with ~mnemonic, ~~tilde and halftone text below.",
                      client.Inset(6, 4), kDtLeft | kDtWordBreak | kDtMnemonic,
                      TextColors{p.windowText, p.window, p.disabledText});
        DrawText(cr, font, "Halftone (disabled) text",
                 Rect{client.x + 6, client.y + 60, client.cx - 12, lh}, kDtHalftone,
                 TextColors{p.windowText, p.window, p.disabledText});
        Size is = MeasureIconTitle(font, "Minimized");
        DrawMessageIcon(cr, Point{client.x + 30, client.y + 90}, MessageIcon::Information);
        DrawIconTitle(cr, Rect{client.x + 46 - is.cx / 2, client.y + 124, is.cx, is.cy},
                      "Minimized", false, p, font);
        DrawMessageIcon(cr, Point{client.x + 140, client.y + 90}, MessageIcon::Warning);
        Size a = MeasureIconTitle(font, "Active icon");
        DrawIconTitle(cr, Rect{client.x + 156 - a.cx / 2, client.y + 124, a.cx, a.cy},
                      "Active icon", true, p, font);
    }

    // Column 2: elements in their states.
    int x0 = 700, y = 10;
    s.Caption(x0, y, "Push buttons: normal, default, pressed, focus, disabled");
    y += lh + 4;
    {
        ButtonState st[5];
        st[1].isDefault = true;
        st[2].pressed = true;
        st[3].focused = true;
        st[4].disabled = true;
        const char* labels[5] = {"~Normal", "~Default", "~Pressed", "~Focus", "D~isabled"};
        for (int i = 0; i < 5; ++i)
            DrawPushButton(cr, Rect{x0 + i * 110, y, 100, 26}, labels[i], st[i], p, font);
    }
    y += 40;
    s.Caption(x0, y, "Check boxes, radio buttons, 3-state (on the dialog face)");
    y += lh + 4;
    FillRect(cr, Rect{x0, y, 560, 3 * 24 + 8}, p.dialogBackground);
    {
        const char* labels[] = {"~Off", "O~n", "~Focus", "~Pressed", "~Disabled"};
        for (int kind = 0; kind < 3; ++kind) {
            for (int i = 0; i < 5; ++i) {
                CheckState cs;
                cs.check = i == 1 || i == 2 || i == 4 ? (kind == 2 ? 2 : 1) : 0;
                if (kind == 2 && i == 1)
                    cs.check = 1;
                cs.focused = i == 2;
                cs.pressed = i == 3;
                cs.disabled = i == 4;
                DrawCheckButton(cr, Rect{x0 + 4 + i * 110, y + 4 + kind * 24, 104, 20},
                                CheckKind(kind), labels[i], cs, p.dialogBackground, p, font, m);
            }
        }
    }
    y += 3 * 24 + 18;
    s.Caption(x0, y, "Group box, static text, filled and framed rectangles");
    y += lh + 4;
    FillRect(cr, Rect{x0, y, 560, 90}, p.dialogBackground);
    DrawGroupBox(cr, Rect{x0 + 4, y + 4, 250, 80}, "~Group box", false, p.dialogBackground, p,
                 font);
    DrawStaticText(cr, Rect{x0 + 14, y + 26, 230, lh}, "Left text", kDtLeft, false,
                   p.dialogBackground, p, font);
    DrawStaticText(cr, Rect{x0 + 14, y + 26 + lh, 230, lh}, "Centred text", kDtCenter, false,
                   p.dialogBackground, p, font);
    DrawStaticText(cr, Rect{x0 + 14, y + 26 + 2 * lh, 230, lh}, "Right, disabled", kDtRight, true,
                   p.dialogBackground, p, font);
    for (int i = 0; i < 3; ++i) {
        DrawStaticRect(cr, Rect{x0 + 270 + i * 50, y + 8, 40, 30}, StaticFill(i),
                       p.dialogBackground, p);
        DrawStaticFrame(cr, Rect{x0 + 270 + i * 50, y + 48, 40, 30}, StaticFill(i),
                        p.dialogBackground, p);
    }
    DrawStaticRect(cr, Rect{x0 + 430, y + 20, 94, 4}, StaticFill::Foreground, p.dialogBackground,
                   p);
    y += 100;
    s.Caption(x0, y,
              "Entry fields: margin+selection, cursor, scrolled, read-only, unreadable, disabled");
    y += lh + 4;
    FillRect(cr, Rect{x0, y, 560, 2 * (lh + 14) + 12}, p.dialogBackground);
    {
        EntryState e[6];
        e[0].text = "Selected text";
        e[0].selStart = 0;
        e[0].selEnd = 8;
        e[0].cursor = 8;
        e[0].focused = true;
        e[1].text = "Cursor here";
        e[1].cursor = 6;
        e[1].focused = true;
        e[2].text = "A long text scrolled to its end";
        e[2].firstVisible = 14;
        e[2].cursor = 31;
        e[2].focused = true;
        e[3].text = "Read-only";
        e[3].readOnly = true;
        e[3].focused = true;
        e[4].text = "secret";
        e[4].unreadable = true;
        e[5].text = "Disabled";
        e[5].disabled = true;
        for (int i = 0; i < 6; ++i) {
            e[i].margin = i != 4;
            DrawEntryField(cr,
                           Rect{x0 + 4 + (i % 3) * 186, y + 4 + (i / 3) * (lh + 14), 176, lh + 8},
                           e[i], p, font);
        }
    }
    y += 2 * (lh + 14) + 20;
    s.Caption(x0, y, "Menu bar (highlighted, framed, disabled, help at the right) and drop-downs");
    y += lh + 4;
    {
        MenuItem bar[] = {{"~Display"}, {"~SaveScreen"}, {"~Tiler"},
                          {"~Goodies"}, {"~Options"},    {"Ctl+Sft+F1=Help"}};
        bar[2].highlighted = true;
        bar[3].disabled = true;
        bar[4].framed = true;
        bar[5].help = true;
        MenuLayout lay = LayoutMenuBar(bar, 560, font, m);
        FrameRect(cr, Rect{x0 - 1, y - 1, 562, lay.size.cy + 2}, p.windowFrame);
        DrawMenuBar(cr, Rect{x0, y, 560, lay.size.cy}, bar, p, font, m);
        y += lay.size.cy + 4;
        MenuItem drop[] = {{"~Tile By Rows\tCtrl+Shift+X"},
                           {"Tile ~By Columns\tCtrl+Shift+Y"},
                           {"~Cascade Left To Right\tCtrl+Shift+>"},
                           {"To Tile w/in parent use \"Alt\"+above keys"},
                           {"", true},
                           {"~Just Top-Level Windows"},
                           {"~List \"Window Groups\" To Reposition To...\tCtrl+Shift+L"},
                           {"~Framed item"},
                           {"~Demo Tiler..."}};
        drop[1].highlighted = true;
        drop[3].disabled = true;
        drop[5].checked = true;
        drop[6].submenu = true;
        drop[7].framed = true;
        DrawDropDown(cr, Point{x0 + 190, y}, drop, p, font, m);
        MenuItem sys[] = {{"~Restore\tAlt+F5"},       {"~Move\tAlt+F7"},
                          {"~Size\tAlt+F8"},          {"Mi~nimize\tAlt+F9"},
                          {"Ma~ximize\tAlt+F10"},     {"", true},
                          {"~Close\tAlt+F4"},         {"", true},
                          {"Task ~List...\tCtrl+Esc"}};
        sys[0].disabled = true;
        sys[2].disabled = true;
        sys[6].highlighted = true;
        DrawSysMenuButton(cr, Rect{x0, y, m.titleBarHeight, m.titleBarHeight}, true, p);
        DrawDropDown(cr, Point{x0, y + m.titleBarHeight}, sys, p, font, m);
        y += LayoutDropDown(drop, font, m).size.cy + 10;
    }
    s.Caption(x0, y, "Title bars, system menu, min/max/restore (normal and pressed), borders");
    y += lh + 4;
    {
        int th = m.titleBarHeight;
        DrawSysMenuButton(cr, Rect{x0, y, th, th}, false, p);
        DrawTitleBar(cr, Rect{x0 + th, y, 200, th}, "Active title", true, p, font);
        DrawMinMaxButton(cr, Rect{x0 + th + 200, y, th, th}, MinMaxGlyph::Minimize, false, p);
        DrawMinMaxButton(cr, Rect{x0 + 2 * th + 200, y, th, th}, MinMaxGlyph::Maximize, false, p);
        DrawMinMaxButton(cr, Rect{x0 + 3 * th + 200, y, th, th}, MinMaxGlyph::Restore, false, p);
        DrawTitleBar(cr, Rect{x0 + 4 * th + 210, y, 150, th}, "Inactive title", false, p, font);
        y += th + 4;
        DrawSysMenuButton(cr, Rect{x0, y, th, th}, true, p);
        DrawMinMaxButton(cr, Rect{x0 + th + 200, y, th, th}, MinMaxGlyph::Minimize, true, p);
        DrawMinMaxButton(cr, Rect{x0 + 2 * th + 200, y, th, th}, MinMaxGlyph::Maximize, true, p);
        DrawMinMaxButton(cr, Rect{x0 + 3 * th + 200, y, th, th}, MinMaxGlyph::Restore, true, p);
        y += th + 8;
        const BorderKind kinds[] = {BorderKind::Sizing, BorderKind::Dialog, BorderKind::Thin};
        for (int i = 0; i < 6; ++i) {
            Rect r{x0 + i * 95, y, 88, 70};
            DrawBorder(cr, r, kinds[i / 2], i % 2 == 0, p, m);
            FillRect(cr, InsideBorder(r, kinds[i / 2], m), p.dialogBackground);
            DrawText(cr, font, i % 2 == 0 ? "active" : "inactive", InsideBorder(r, kinds[i / 2], m),
                     kDtCenter | kDtVCenter, TextColors{p.windowText, p.window, p.disabledText});
        }
        y += 80;
    }
    s.Caption(x0, y, "Scroll bars: pressed parts, fixed slider, disabled; message icons");
    y += lh + 4;
    {
        int sw = m.scrollBarWidth;
        ScrollBarState a{true, 0, 0, 10, 5, ScrollPart::LineUp};
        ScrollBarState b{true, 10, 0, 10, 2, ScrollPart::PageUp};
        ScrollBarState c{true, 5, 0, 10, 0};
        ScrollBarState d{true, 0, 0, 0, 5};
        ScrollBarState* vs[] = {&a, &b, &c, &d};
        for (int i = 0; i < 4; ++i)
            DrawScrollBar(cr, Rect{x0 + i * (sw + 6), y, sw, 140}, *vs[i], p, m);
        ScrollBarState h1{false, 70, 0, 100, 30, ScrollPart::Slider};
        ScrollBarState h2{false, 3, 0, 6, 1, ScrollPart::LineDown};
        DrawScrollBar(cr, Rect{x0 + 100, y, 300, sw}, h1, p, m);
        DrawScrollBar(cr, Rect{x0 + 100, y + sw + 6, 300, sw}, h2, p, m);
        const MessageIcon icons[] = {MessageIcon::Information, MessageIcon::Question,
                                     MessageIcon::Warning, MessageIcon::Error};
        for (int i = 0; i < 4; ++i)
            DrawMessageIcon(cr, Point{x0 + 100 + i * 44, y + 2 * sw + 20}, icons[i]);
        DrawText(cr, Font::Fixed(), "Fixed-pitch font: C:\\> dir *.CMD",
                 Rect{x0 + 100, y + 2 * sw + 64, 400, Font::Fixed().Metrics().height}, kDtLeft,
                 TextColors{p.windowText, p.window, p.disabledText});
    }

    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "look_sheet: cannot write %s: %s\n", out.c_str(),
                     cairo_status_to_string(st));
        return 1;
    }
    std::printf("%s (font %s, %.0f px, height %d, average width %d)\n", out.c_str(),
                font.Family().c_str(), font.PixelSize(), font.Metrics().height,
                font.Metrics().avgCharWidth);
    return 0;
}
