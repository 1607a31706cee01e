// Inside the button control "#3": what a button of this process remembers
// beside its style word, and the pieces its files share. The kind is never
// stored: it is read from the style word whenever it matters, so a style
// changed by another program takes effect at once.
#pragma once

#include "pm/pm.h"

namespace pm::controls::button {

struct State {
    USHORT check = 0;      // 0, 1 or 2 (3-state); kept for every kind
    bool hilite = false;   // shown pressed
    bool tracking = false; // button 1 went down on it; the mouse is captured
    bool spaceDown = false;
    USHORT paintedState = 0; // BDS_ state of the last BN_PAINT
};

// The state of a button of this process, or null; used on the button's own
// thread only.
State* Find(HWND hwnd);
// A copy of the state (all clear when the button is not one of ours).
State Query(HWND hwnd);

inline ULONG KindOf(ULONG style) {
    return style & BS_PRIMARYSTYLES;
}
inline ULONG KindNow(HWND hwnd) {
    return KindOf(WinQueryWindowULong(hwnd, QWL_STYLE));
}
inline bool IsRadio(ULONG kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
inline bool IsCheck(ULONG kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// Sets the check state, repaints when it changed; the previous state.
USHORT SetCheck(HWND hwnd, USHORT check);
// Shows the button pressed or released.
void SetHilite(HWND hwnd, bool on);

// A full click: the auto kinds change their check state, then the owner
// hears of it. byPointer: the click came from the mouse.
void Click(HWND hwnd, bool byPointer);
// BM_QUERYCHECKINDEX: the index of the checked radio button of the group
// among the radio buttons of the group, -1 when none is checked.
SHORT CheckIndex(HWND hwnd);

void Paint(HWND hwnd);

} // namespace pm::controls::button
