// The minimize and maximize buttons (FID_MINMAX): a menu of the title-button
// kind at the right of the title bar whose items are the buttons; choosing
// one sends the frame its system command. The items follow the frame's
// state: Restore stands in for Minimize while it is minimized, and for
// Maximize while it is maximized.
#include "controls/frame.h"

#include <vector>

namespace pm::controls {

namespace {

// The commands of the buttons, left to right, for the frame's state.
std::vector<USHORT> CommandsOf(HWND frame, ULONG fcf) {
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    std::vector<USHORT> out;
    if (fcf & FCF_MINBUTTON)
        out.push_back((style & WS_MINIMIZED) ? SC_RESTORE : SC_MINIMIZE);
    if (fcf & FCF_MAXBUTTON)
        out.push_back((style & WS_MAXIMIZED) ? SC_RESTORE : SC_MAXIMIZE);
    return out;
}

void InsertButton(HWND menu, SHORT position, USHORT command) {
    MENUITEM mi{position, MIS_BITMAP | MIS_SYSCOMMAND, 0, command, 0, 0};
    WinSendMsg(menu, MM_INSERTITEM, &mi, nullptr);
}

} // namespace

HWND CreateMinMax(HWND frame, ULONG fcf) {
    HWND menu = WinCreateWindow(frame, WC_MENU, nullptr, MS_TITLEBUTTON | WS_VISIBLE, 0, 0, 0, 0,
                                frame, HWND_TOP, FID_MINMAX, nullptr, nullptr);
    if (!menu)
        return 0;
    for (USHORT command : CommandsOf(frame, fcf))
        InsertButton(menu, MIT_END, command);
    return menu;
}

void UpdateMinMax(HWND menu) {
    HWND frame = WinQueryWindow(menu, QW_PARENT, FALSE);
    FrameData* d = DataOf(frame);
    std::vector<USHORT> want = CommandsOf(frame, d ? d->fcf : FCF_MINMAX);
    SHORT count = SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)));
    for (SHORT i = 0; i < SHORT(want.size()); ++i) {
        USHORT have = i < count ? USHORT(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION,
                                                                 MPFROMSHORT(i), nullptr)))
                                : USHORT(MIT_NONE);
        if (have == want[size_t(i)])
            continue;
        // Both buttons may be Restore for a moment; deleting either is the
        // same, as they differ only in their id.
        if (i < count) {
            WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(have, FALSE), nullptr);
            --count;
        }
        InsertButton(menu, i, want[size_t(i)]);
        ++count;
    }
    WinInvalidateRect(menu, nullptr, FALSE);
}

} // namespace pm::controls
