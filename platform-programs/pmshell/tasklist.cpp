#include "shell.h"

#include <vector>

namespace {

HWND taskFrame = 0;
HWND taskClient = 0;
std::vector<HSWITCH> shown; // the entries of the list, in its order

constexpr USHORT kListId = 1, kSwitchId = 2, kEndId = 3, kCancelId = 4;

HWND List() {
    return WinWindowFromID(taskClient, kListId);
}

void Refill() {
    HWND list = List();
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    shown.clear();
    ULONG n = WinQuerySwitchList(hab, nullptr, 0);
    std::vector<char> buf(sizeof(SWBLOCK) + (n + 8) * sizeof(SWENTRY));
    auto* b = reinterpret_cast<PSWBLOCK>(buf.data());
    WinQuerySwitchList(hab, b, ULONG(buf.size()));
    for (ULONG i = 0; i < b->cswentry; ++i) {
        const SWENTRY& e = b->aswentry[i];
        if (e.swctl.hwnd == taskFrame || !(e.swctl.uchVisibility & SWL_VISIBLE))
            continue;
        shown.push_back(e.hswitch);
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(e.swctl.szSwtitle));
    }
    if (!shown.empty())
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

HSWITCH Selected() {
    SHORT i = SHORT(SHORT1FROMMR(WinSendMsg(List(), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
    return i >= 0 && size_t(i) < shown.size() ? shown[size_t(i)] : 0;
}

void Hide() {
    WinShowWindow(taskFrame, FALSE);
}

void SwitchToSelected() {
    HSWITCH h = Selected();
    if (!h)
        return;
    Hide();
    if (WinSwitchToProgram(h) != 0)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
}

void EndSelected() {
    HSWITCH h = Selected();
    SWCNTRL s{};
    if (!h || WinQuerySwitchEntry(h, &s) != 0)
        return;
    WinPostMsg(s.hwnd, WM_CLOSE, 0, 0);
    Hide();
}

void Layout(int cx, int cy) {
    const int bh = 28, gap = 6;
    WinSetWindowPos(List(), 0, 0, bh + 2 * gap, SHORT(cx), SHORT(cy - bh - 2 * gap),
                    SWP_MOVE | SWP_SIZE);
    int bw = (cx - 4 * gap) / 3;
    USHORT ids[] = {kSwitchId, kEndId, kCancelId};
    for (int i = 0; i < 3; ++i)
        WinSetWindowPos(WinWindowFromID(taskClient, ids[i]), 0, SHORT(gap + i * (bw + gap)),
                        SHORT(gap), SHORT(bw), SHORT(bh), SWP_MOVE | SWP_SIZE);
}

MRESULT TaskClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: {
        WinCreateWindow(hwnd, WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, hwnd,
                        HWND_TOP, kListId, nullptr, nullptr);
        struct B {
            USHORT id;
            const char* text;
            ULONG style;
        } buttons[] = {{kSwitchId, "~Switch To", BS_DEFAULT},
                       {kEndId, "~End Task", 0},
                       {kCancelId, "Cancel", 0}};
        for (const B& b : buttons)
            WinCreateWindow(hwnd, WC_BUTTON, b.text,
                            WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | b.style, 0, 0, 0, 0, hwnd,
                            HWND_BOTTOM, b.id, nullptr, nullptr);
        return nullptr;
    }
    case WM_SIZE: Layout(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)); return nullptr;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kListId && SHORT2FROMMP(mp1) == LN_ENTER)
            SwitchToSelected();
        return nullptr;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case kSwitchId: SwitchToSelected(); break;
        case kEndId: EndSelected(); break;
        case kCancelId: Hide(); break;
        }
        return nullptr;
    case WM_CHAR:
        if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && !(SHORT1FROMMP(mp1) & KC_KEYUP) &&
            SHORT2FROMMP(mp2) == VK_ESC) {
            Hide();
            return MRFROMSHORT(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CLOSE: Hide(); return nullptr;
    case WM_PAINT: {
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_PALEGRAY);
        WinEndPaint(hps);
        return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND CreateTaskList() {
    WinRegisterClass(hab, "PmShellTaskList", TaskClientProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    taskFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PmShellTaskList", "Task List", 0, 0, 0,
                                   &taskClient);
    if (taskFrame) {
        LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        WinSetWindowPos(taskFrame, 0, SHORT((cx - 340) / 2), SHORT((cy - 260) / 2), 340, 260,
                        SWP_MOVE | SWP_SIZE);
    }
    return taskFrame;
}

void ShowTaskList() {
    if (!taskFrame)
        return;
    Refill();
    WinSetWindowPos(taskFrame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, List());
}
