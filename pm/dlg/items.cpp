// The controls of a dialog as the dialog manager sees them, and
// WinEnumDlgItem: tab stops and groups in z-order.
#include "dlg/dlg.h"

#include "gpi/look/text.h"
#include "kernel/apiscope.h"

#include <algorithm>
#include <cctype>

namespace pm::dlg {

namespace {

bool IsFrameControl(HWND hwnd) {
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return id >= FID_SYSMENU && id <= FID_HORZSCROLL;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = "";
    WinQueryClassName(hwnd, sizeof cls, cls);
    return cls;
}

// The code a preregistered control would answer, from its class and style.
USHORT CodeFromStyle(const std::string& cls, ULONG style) {
    if (cls == "#3") {
        switch (style & BS_PRIMARYSTYLES) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return DLGC_BUTTON | DLGC_CHECKBOX;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
        }
    }
    if (cls == "#5")
        return DLGC_STATIC;
    if (cls == "#6")
        return DLGC_ENTRYFIELD;
    if (cls == "#10")
        return DLGC_MLE;
    if (cls == "#8")
        return DLGC_SCROLLBAR;
    return 0;
}

// Group of each item: the index of the WS_GROUP item that starts it.
std::vector<size_t> GroupStarts(const std::vector<HWND>& items) {
    std::vector<size_t> start(items.size(), 0);
    size_t current = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && (WinQueryWindowULong(items[i], QWL_STYLE) & WS_GROUP))
            current = i;
        start[i] = current;
    }
    return start;
}

bool IsTabStop(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_TABSTOP) && CanFocus(hwnd);
}

// Can take the focus by the arrow keys: not a static.
bool IsGroupStop(HWND hwnd) {
    return CanFocus(hwnd) && !(Describe(hwnd).code & DLGC_STATIC);
}

HWND Enumerate(HWND dlg, HWND hwnd, USHORT code) {
    std::vector<HWND> items = ItemsOf(dlg);
    if (items.empty())
        return 0;
    const size_t n = items.size();
    HWND item = ItemOf(dlg, hwnd);
    auto at = std::find(items.begin(), items.end(), item);
    const bool known = at != items.end();
    const size_t pos = known ? size_t(at - items.begin()) : 0;
    switch (code) {
    case EDI_FIRSTTABITEM:
        for (HWND h : items)
            if (IsTabStop(h))
                return h;
        return 0;
    case EDI_LASTTABITEM:
        for (size_t i = n; i-- > 0;)
            if (IsTabStop(items[i]))
                return items[i];
        return 0;
    case EDI_NEXTTABITEM:
    case EDI_PREVTABITEM: {
        if (!known)
            return Enumerate(dlg, 0, code == EDI_NEXTTABITEM ? EDI_FIRSTTABITEM : EDI_LASTTABITEM);
        for (size_t step = 1; step <= n; ++step) {
            size_t i = code == EDI_NEXTTABITEM ? (pos + step) % n : (pos + n - step % n) % n;
            if (IsTabStop(items[i]))
                return items[i];
        }
        return 0;
    }
    default: break;
    }
    // Groups.
    if (!known)
        return 0;
    std::vector<size_t> start = GroupStarts(items);
    size_t first = start[pos], last = first;
    while (last + 1 < n && start[last + 1] == first)
        ++last;
    const size_t size = last - first + 1;
    switch (code) {
    case EDI_FIRSTGROUPITEM: return items[first];
    case EDI_LASTGROUPITEM: return items[last];
    case EDI_NEXTGROUPITEM:
    case EDI_PREVGROUPITEM:
        for (size_t step = 1; step <= size; ++step) {
            size_t k = pos - first;
            k = code == EDI_NEXTGROUPITEM ? (k + step) % size : (k + size - step % size) % size;
            if (IsGroupStop(items[first + k]))
                return items[first + k];
        }
        return 0;
    default: return 0;
    }
}

} // namespace

std::vector<HWND> ItemsOf(HWND dlg) {
    std::vector<HWND> out;
    HENUM e = WinBeginEnumWindows(dlg);
    if (!e)
        return out;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (!IsFrameControl(h))
            out.push_back(h);
    }
    WinEndEnumWindows(e);
    return out;
}

HWND ItemOf(HWND dlg, HWND hwnd) {
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        if (parent == dlg)
            return IsFrameControl(hwnd) ? 0 : hwnd;
        if (!parent || parent == HWND_DESKTOP || parent == HWND_OBJECT)
            return 0;
        hwnd = parent;
    }
    return 0;
}

Control Describe(HWND hwnd) {
    Control c;
    c.cls = ClassOf(hwnd);
    c.style = WinQueryWindowULong(hwnd, QWL_STYLE);
    c.code = SHORT1FROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr));
    c.answered = c.code != 0;
    if (!c.answered)
        c.code = CodeFromStyle(c.cls, c.style);
    return c;
}

bool IsPushButton(const Control& c) {
    return (c.code & DLGC_PUSHBUTTON) != 0;
}

bool CanFocus(HWND hwnd) {
    // The control's own state: the dialog may not be shown yet.
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

void Click(HWND dlg, HWND button, const Control& c) {
    if (!WinIsWindowEnabled(button))
        return;
    if (c.answered || !IsPushButton(c)) {
        WinSendMsg(button, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
        return;
    }
    // A push button that does not click itself: its command, as it would
    // send it.
    USHORT id = WinQueryWindowUShort(button, QWS_ID);
    HWND owner = WinQueryWindow(button, QW_OWNER, FALSE);
    if (!owner)
        owner = dlg;
    ULONG msg = (c.style & BS_HELP)         ? WM_HELP
                : (c.style & BS_SYSCOMMAND) ? WM_SYSCOMMAND
                                            : WM_COMMAND;
    WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

bool MatchesMnemonic(HWND hwnd, const Control& c, USHORT chr) {
    if (WinSendMsg(hwnd, WM_MATCHMNEMONIC, MPFROMSHORT(chr), nullptr))
        return true;
    if (c.answered || !(c.code & (DLGC_BUTTON | DLGC_STATIC)))
        return false;
    char text[256] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    char key = look::MnemonicKey(text);
    return key && chr < 0x80 && key == char(toupper(int(chr)));
}

} // namespace pm::dlg

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, USHORT code, BOOL) try {
    pm::ApiScope scope;
    if (!hwndDlg || code > EDI_PREVGROUPITEM)
        return 0;
    return pm::dlg::Enumerate(hwndDlg, hwnd, code);
}
PM_API_CATCH(0)
