// What every control of this library shares: painting in the look's
// pixel coordinates, the system palette, and notifying the owner.
#pragma once

#include "gpi/look/geometry.h"
#include "gpi/look/palette.h"
#include "pm/pmwin.h"
#include "x11/lazycairo.h"

#include <functional>

namespace pm::controls {

// The palette of the desktop's system colours now.
look::Palette SystemPalette();

// The point of a mouse message (mp1, window coordinates, y up) in the
// window's pixels, y down from its top.
look::Point MousePoint(HWND hwnd, MPARAM mp1);

// Paints a window: fn gets a context in window pixels (top left origin,
// y down) and the window's size.
void PaintWindow(HWND hwnd, const std::function<void(cairo_t*, int cx, int cy)>& fn);

// Sends WM_CONTROL (id, code) with mp2 to the owner of a control; what the
// owner answered, or 0 when the control has no owner.
MRESULT NotifyOwner(HWND hwnd, USHORT code, MPARAM mp2);

// The colour behind a control: the dialog background inside a dialog (a
// frame window), the window colour anywhere else.
look::Rgb ControlBackground(HWND hwnd, const look::Palette& p);

// Draws a pointer as an icon of 32 by 32 pixels with its top left corner at
// `at`: the masks of a loaded pointer (transparent pixels keep what is
// there, inverted ones take the inverse of background), or the drawn icon
// of a system message pointer. False when the handle is neither.
bool DrawPointerIcon(cairo_t* cr, HPOINTER hptr, look::Point at, look::Rgb background);

// WM_MATCHMNEMONIC: does the character in mp1 match the "~" letter of the
// window's text, case-insensitively?
bool TextMatchesMnemonic(HWND hwnd, MPARAM mp1);

// Drop-downs, popup menus and the lists of combo boxes, closed, are desktop
// windows that only their control brings up: a show asked by anyone else
// (a show of every hidden window of the desktop) is taken out of the
// change at WM_ADJUSTWINDOWPOS. The control opens them inside a
// PopupOpening.
class PopupOpening {
  public:
    PopupOpening();
    ~PopupOpening();
    PopupOpening(const PopupOpening&) = delete;
    PopupOpening& operator=(const PopupOpening&) = delete;
};
void KeepClosedPopupHidden(PSWP swp);

} // namespace pm::controls
