// What a click does: the auto kinds change their check state (an auto radio
// button also unchecks the other auto radio buttons of its group), then the
// owner hears of it: WM_COMMAND, WM_SYSCOMMAND or WM_HELP from a push
// button, WM_CONTROL BN_CLICKED from the others.
#include "controls/button.h"
#include "controls/control.h"

#include <cstring>
#include <vector>

namespace pm::controls::button {

namespace {

bool IsButton(HWND hwnd) {
    char cls[16] = {};
    WinQueryClassName(hwnd, sizeof cls, cls);
    return strcmp(cls, "#3") == 0;
}

bool StartsGroup(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_GROUP) != 0;
}

// The siblings of the group of hwnd: from the window with WS_GROUP at or
// before it up to the next one, in the order of the parent's children.
std::vector<HWND> GroupOf(HWND hwnd) {
    constexpr int kBound = 4096; // guards against a tree changing under us
    HWND first = hwnd;
    for (int i = 0; i < kBound && !StartsGroup(first); ++i) {
        HWND prev = WinQueryWindow(first, QW_PREV, FALSE);
        if (!prev)
            break;
        first = prev;
    }
    std::vector<HWND> group{first};
    for (HWND w = WinQueryWindow(first, QW_NEXT, FALSE); w && int(group.size()) < kBound;
         w = WinQueryWindow(w, QW_NEXT, FALSE)) {
        if (StartsGroup(w))
            break;
        group.push_back(w);
    }
    return group;
}

void CheckInGroup(HWND hwnd) {
    SetCheck(hwnd, 1);
    for (HWND w : GroupOf(hwnd))
        if (w != hwnd && IsButton(w) && KindNow(w) == BS_AUTORADIOBUTTON)
            WinSendMsg(w, BM_SETCHECK, MPFROMSHORT(0), nullptr);
}

} // namespace

void Click(HWND hwnd, bool byPointer) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    USHORT check = Query(hwnd).check;
    switch (KindOf(style)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, check ? 0 : 1); break;
    case BS_AUTO3STATE: SetCheck(hwnd, USHORT((check + 1) % 3)); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(hwnd); break;
    default: break;
    }
    if (KindOf(style) != BS_PUSHBUTTON) {
        NotifyOwner(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
        return;
    }
    HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    if (!owner || owner == HWND_DESKTOP)
        return;
    ULONG msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted: the owner may well destroy the button (and its dialog) in
    // answer.
    WinPostMsg(owner, msg, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
}

SHORT CheckIndex(HWND hwnd) {
    SHORT index = 0;
    for (HWND w : GroupOf(hwnd)) {
        if (!IsButton(w) || !IsRadio(KindNow(w)))
            continue;
        if (SHORT1FROMMR(WinSendMsg(w, BM_QUERYCHECK, nullptr, nullptr)))
            return index;
        ++index;
    }
    return -1;
}

} // namespace pm::controls::button
