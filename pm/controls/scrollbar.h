// The scroll bar "#8": its range, position and thumb size, and what the
// mouse or the keyboard holds down. The bar never moves its own position
// on a line or page command; the owner answers with SBM_SETPOS.
#pragma once

#include "gpi/look/scrollbar.h"
#include "pm/pmctl.h"

namespace pm::controls::scrollbar {

struct Bar {
    SHORT pos = 0, first = 0, last = 0;
    SHORT visible = 0, total = 0; // the thumb size; 0: a fixed slider
    // The mouse: the part it holds down, and whether the pointer is on it.
    look::ScrollPart held = look::ScrollPart::None;
    bool onHeld = false;
    bool tracking = false; // the slider is dragged
    int grab = 0;          // where along the slider it was taken
    int trackStart = 0;    // the dragged slider's start, in pixels along the bar
    SHORT trackPos = 0;    // the position the dragged slider stands for
    look::Point mouse;     // the last pointer position, in window pixels
    bool keyHeld = false;  // a scroll key is down
};

Bar* Find(HWND hwnd);
bool Vertical(HWND hwnd);
bool AutoTrack(HWND hwnd);
// The look's state and geometry of the bar now.
look::ScrollBarState LookState(HWND hwnd, const Bar& b);
look::ScrollBarGeometry Geometry(HWND hwnd, const Bar& b);
// WM_VSCROLL or WM_HSCROLL to the owner: (id, MPFROM2SHORT(pos, cmd)).
void Notify(HWND hwnd, SHORT pos, USHORT cmd);
void Repaint(HWND hwnd);

// Mouse and keyboard (scrollbar_input.cpp); true when the message was
// taken, its answer in *r.
bool InputMessage(HWND hwnd, Bar& b, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* r);
void CancelInput(HWND hwnd, Bar& b);

} // namespace pm::controls::scrollbar
