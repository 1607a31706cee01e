// The multi-line entry field "#10": a text of lines ended by "\n", one byte
// a character, shown in display lines (a line of the text, or a piece of
// it when words wrap), with a cursor, a selection, scrolling and optional
// scroll bars "#8" as children. mle.cpp edits and answers the messages,
// mle_view.cpp lays the text out, draws it and drives the scroll bars.
#pragma once

#include "gpi/look/geometry.h"
#include "pm/pmctl.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pm::controls::mle {

// A display line: the characters [start, end) of the text; a line of the
// text ends before its "\n", a wrapped piece where the next one starts.
struct Line {
    int start = 0;
    int end = 0;
    int width = 0; // pixels
};

struct Mle {
    std::string text;
    long limit = 0;
    int anchor = 0; // the selection runs from anchor to cursor
    int cursor = 0;
    int top = 0;     // the first display line shown
    int xOffset = 0; // pixels scrolled to the left
    int wantX = -1;  // the column Up and Down keep, -1: the cursor's own
    int tabStop = 64;
    bool insert = true;
    bool changed = false;
    bool focused = false;
    bool blinkOn = true;
    bool tracking = false; // the mouse selects
    HWND vbar = 0, hbar = 0;
    // The layout; rebuilt when stale.
    std::vector<Line> lines;
    bool linesValid = false;
    int laidWidth = -1; // the width the lines were wrapped to
    int widest = 0;     // the widest line
    // What the scroll bars were last told.
    int vPos = -1, vLast = -1, vPage = -1, vTotal = -1;
    int hPos = -1, hLast = -1, hPage = -1, hTotal = -1;

    int Len() const { return int(text.size()); }
    int SelMin() const { return std::min(anchor, cursor); }
    int SelMax() const { return std::max(anchor, cursor); }
};

constexpr USHORT kVBarId = 0xFFF5;
constexpr USHORT kHBarId = 0xFFF6;

Mle* Find(HWND hwnd);

// mle_view.cpp
// Where the text is drawn (window pixels, top left origin).
look::Rect TextArea(HWND hwnd);
int LineHeight();
// The display lines, laid out for the present size and style.
const std::vector<Line>& Lines(HWND hwnd, Mle& m);
void Relayout(Mle& m);
// The display line that holds position pos.
int LineOf(HWND hwnd, Mle& m, int pos);
// x of the gap before pos in its display line, from the line's start.
int XOf(HWND hwnd, Mle& m, int pos);
// The position nearest to x (from the line's start) in display line i.
int PosInLine(HWND hwnd, Mle& m, int i, int x);
// The position under a point of the window (pixels, top left origin).
int HitTest(HWND hwnd, Mle& m, look::Point p);
// Whole display lines a page shows, at least 1.
int PageLines(HWND hwnd);
// Scrolls to a first line and a horizontal offset (kept in range);
// MLN_VSCROLL or MLN_HSCROLL when they moved.
void ScrollTo(HWND hwnd, Mle& m, int top, int xOffset);
// Scrolls as little as needed to show the cursor.
void ShowCursor(HWND hwnd, Mle& m);
// Creates, places and updates the scroll bars.
void MakeBars(HWND hwnd, Mle& m);
void PlaceBars(HWND hwnd, Mle& m);
void SyncBars(HWND hwnd, Mle& m);
// A scroll bar's command (WM_VSCROLL / WM_HSCROLL).
void BarScroll(HWND hwnd, Mle& m, bool vertical, MPARAM mp2);
void Paint(HWND hwnd, Mle& m);

} // namespace pm::controls::mle
