#include "gpi/look/icons.h"

#include "gpi/look/paint.h"

#include <cmath>

namespace pm::look {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 192};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kRed{208, 0, 0};

void Disc(cairo_t* cr, double x, double y, double radius, Rgb c) {
    SetColor(cr, c);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A white disc with a black ring, the ground of the information and the
// question icon.
void Badge(cairo_t* cr, double ox, double oy) {
    Disc(cr, ox + 16, oy + 16, 15, kBlack);
    Disc(cr, ox + 16, oy + 16, 13.5, kWhite);
}

void Information(cairo_t* cr, int x, int y) {
    Badge(cr, x, y);
    Disc(cr, x + 16, y + 9, 2.5, kBlue);
    FillRect(cr, Rect{x + 14, y + 13, 5, 11}, kBlue);
    FillRect(cr, Rect{x + 12, y + 13, 3, 2}, kBlue);
    FillRect(cr, Rect{x + 12, y + 23, 9, 2}, kBlue);
}

void Question(cairo_t* cr, int x, int y) {
    Badge(cr, x, y);
    SetColor(cr, kBlue);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_arc(cr, x + 16, y + 12, 5, M_PI * 1.05, M_PI * 2.35);
    cairo_line_to(cr, x + 16, y + 19);
    cairo_line_to(cr, x + 16, y + 21);
    cairo_stroke(cr);
    Disc(cr, x + 16, y + 25, 2.2, kBlue);
}

void Warning(cairo_t* cr, int x, int y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 16, y + 1);
    cairo_line_to(cr, x + 31, y + 29);
    cairo_line_to(cr, x + 1, y + 29);
    cairo_close_path(cr);
    SetColor(cr, kBlack);
    cairo_fill(cr);
    cairo_move_to(cr, x + 16, y + 5);
    cairo_line_to(cr, x + 28, y + 27);
    cairo_line_to(cr, x + 4, y + 27);
    cairo_close_path(cr);
    SetColor(cr, kYellow);
    cairo_fill(cr);
    FillRect(cr, Rect{x + 14, y + 10, 4, 10}, kBlack);
    FillRect(cr, Rect{x + 14, y + 22, 4, 3}, kBlack);
}

void Error(cairo_t* cr, int x, int y) {
    // A stop sign: a red octagon with a white bar.
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        double a = M_PI / 8 + k * M_PI / 4;
        cairo_line_to(cr, x + 16 + 15.5 * std::cos(a), y + 16 + 15.5 * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, kBlack);
    cairo_fill(cr);
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        double a = M_PI / 8 + k * M_PI / 4;
        cairo_line_to(cr, x + 16 + 14 * std::cos(a), y + 16 + 14 * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, kRed);
    cairo_fill(cr);
    FillRect(cr, Rect{x + 6, y + 13, 20, 6}, kWhite);
}

} // namespace

void DrawMessageIcon(cairo_t* cr, Point at, MessageIcon icon) {
    cairo_save(cr);
    cairo_rectangle(cr, at.x, at.y, kMessageIconSize, kMessageIconSize);
    cairo_clip(cr);
    switch (icon) {
    case MessageIcon::Information: Information(cr, at.x, at.y); break;
    case MessageIcon::Question: Question(cr, at.x, at.y); break;
    case MessageIcon::Warning: Warning(cr, at.x, at.y); break;
    case MessageIcon::Error: Error(cr, at.x, at.y); break;
    }
    cairo_restore(cr);
}

} // namespace pm::look
