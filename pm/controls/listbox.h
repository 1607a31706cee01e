// The list box "#7": its items in a vector, the selection, the cursor and
// the top index, and a vertical scroll bar "#8" as its topmost child,
// which follows the list and scrolls it.
#pragma once

#include "gpi/look/listbox.h"
#include "pm/pmctl.h"

#include <string>
#include <vector>

namespace pm::controls::listbox {

struct Item {
    std::string text;
    ULONG handle = 0;
    bool selected = false; // with multiple selection only
};

struct List {
    std::vector<Item> items;
    bool multiple = false; // LS_MULTIPLESEL, fixed at creation
    int sel = -1;          // the selected item of a single-selection box
    int top = 0;
    int cursor = -1;    // the item the keyboard works on
    int itemHeight = 0; // LM_SETITEMHEIGHT; 0: one line of the font
    bool focused = false;
    bool clickFocus = true; // a click gives the box the focus (not in a combo box)
    HWND bar = 0;
    // What the scroll bar was last told, so that it is told only changes.
    int barPos = -1, barLast = -1, barVisible = -1, barTotal = -1;
    // Items came or went while the box's painting was off: the bar hears
    // of it once painting is on again.
    bool barStale = false;
    // A drag with the mouse; with multiple selection it gives every item
    // it passes the state of the first one.
    bool dragging = false;
    bool dragState = true;

    int Count() const { return int(items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    bool Selected(int i) const { return multiple ? items[size_t(i)].selected : i == sel; }
};

// The id of the list box's scroll bar.
constexpr USHORT kBarId = 0xFFF7;

List* Find(HWND hwnd);

// The layout of the box at its present size.
look::ListBoxLayout Layout(HWND hwnd, const List& l);
// Whole items one page shows, at least 1.
int PageItems(HWND hwnd, const List& l);
// Scrolls so that the top item is `top` (kept in range); LN_SCROLL when it
// moved.
void SetTop(HWND hwnd, List& l, int top);
// Scrolls as little as needed to show item i.
void ShowItem(HWND hwnd, List& l, int i);
// Tells the scroll bar the range, thumb size and position it should show.
void SyncBar(HWND hwnd, List& l);
void PlaceBar(HWND hwnd, List& l);
// Selects (or deselects) item i; LN_SELECT when that changed anything.
// With single selection, selecting one deselects the other.
bool Select(HWND hwnd, List& l, int i, bool on);
// Deselects every item; one LN_SELECT when any was selected.
void SelectNone(HWND hwnd, List& l);
void Repaint(HWND hwnd);
// The box's painting is off (WinEnableWindowUpdate FALSE): what it shows
// waits until painting is on again, which repaints it whole.
bool PaintingOff(HWND hwnd);
void Paint(HWND hwnd, const List& l);

// Keyboard, mouse and the scroll bar's commands (listbox_input.cpp); true
// when the message was taken, its answer in *r.
bool InputMessage(HWND hwnd, List& l, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* r);

} // namespace pm::controls::listbox
