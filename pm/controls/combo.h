// The combo box "#2": an entry field "#6" and a list box "#7". The list of
// the simple kind is a child shown below the field; the drop-down kinds
// keep it as a top-level window that drops below the field, above every
// other window, and goes on a choice, Escape or a click elsewhere.
#pragma once

#include "gpi/look/combo.h"
#include "pm/pmctl.h"

namespace pm::controls::combo {

struct Combo {
    look::ComboKind kind = look::ComboKind::DropDown;
    HWND field = 0, list = 0;
    PFNWP fieldProc = nullptr, listProc = nullptr; // what the subclasses pass on to
    int dropHeight = 0;                            // the dropped list's height
    bool dropped = false;                          // the list is showing (drop-down kinds)
    bool hilite = false;                           // CBM_HILITE
    bool fromList = false;                         // the field's text is being set from the list
    bool listPressed = false;                      // a press on the dropped list's items
};

Combo* Find(HWND hwnd);
// The combo box that a field or list belongs to, or 0.
HWND ComboOf(HWND part);

// Shows or hides the list of a drop-down kind; CBN_SHOWLIST when it shows.
void ShowList(HWND hwnd, Combo& c, bool show);
// The list's selected item's text into the field.
void TakeListText(HWND hwnd, Combo& c);

// The subclass procedures of the field and the list (combo_parts.cpp).
MRESULT FieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::controls::combo
