// WinDefDlgProc: the dialog's keys (Tab, arrows, Enter, Escape,
// mnemonics), the default push button, and the dialog's answers to
// commands and closing; the rest is the frame's.
#include "dlg/dlg.h"

#include "kernel/apiscope.h"

namespace pm::dlg {

namespace {

HWND FocusOf(HWND dlg) {
    return ItemOf(dlg, WinQueryFocus(HWND_DESKTOP, FALSE));
}

// The push button that Enter presses: the one with the focus, else the one
// that has the default emphasis, else the template's default.
HWND DefaultButton(HWND dlg, HWND focus) {
    if (focus && IsPushButton(Describe(focus)))
        return focus;
    for (HWND h : ItemsOf(dlg)) {
        Control c = Describe(h);
        if (IsPushButton(c) && (c.code & DLGC_DEFAULT) &&
            (WinQueryWindowULong(h, QWL_STYLE) & WS_VISIBLE))
            return h;
    }
    DialogInfo info;
    return Recall(dlg, info) ? info.defaultButton : 0;
}

void Enter(HWND dlg, HWND focus) {
    HWND b = DefaultButton(dlg, focus);
    if (b && CanFocus(b))
        Click(dlg, b, Describe(b));
}

// Tab into a group of radio buttons lands on the chosen one.
HWND CheckedRadioOf(HWND dlg, HWND radio) {
    HWND first = WinEnumDlgItem(dlg, radio, EDI_FIRSTGROUPITEM, FALSE);
    HWND h = first;
    for (int n = 0; h && n < 256; ++n) {
        Control c = Describe(h);
        if ((c.code & DLGC_RADIOBUTTON) && CanFocus(h) &&
            SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, nullptr, nullptr)))
            return h;
        h = WinEnumDlgItem(dlg, h, EDI_NEXTGROUPITEM, FALSE);
        if (h == first)
            break;
    }
    return radio;
}

void Move(HWND dlg, HWND focus, USHORT code, bool byTab) {
    HWND next = WinEnumDlgItem(dlg, focus, code, FALSE);
    if (next && byTab && (Describe(next).code & DLGC_RADIOBUTTON))
        next = CheckedRadioOf(dlg, next);
    if (!next || next == focus)
        return;
    FocusItem(dlg, next, byTab);
    if (byTab)
        return;
    // An automatic radio button reached by the arrows is chosen.
    Control c = Describe(next);
    if ((c.code & DLGC_RADIOBUTTON) && !(c.style & BS_NOCURSORSELECT) &&
        (c.cls != "#3" || (c.style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON))
        Click(dlg, next, c);
}

// A character key: the controls from the one after the focus on, around to
// the focus, are asked whether it is their mnemonic.
bool Mnemonic(HWND dlg, HWND focus, USHORT chr) {
    std::vector<HWND> items = ItemsOf(dlg);
    const size_t n = items.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        if (items[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < n; ++k) {
        HWND h = items[(start + k) % n];
        if (!(WinQueryWindowULong(h, QWL_STYLE) & WS_VISIBLE))
            continue;
        Control c = Describe(h);
        if (!MatchesMnemonic(h, c, chr))
            continue;
        if (c.code & DLGC_STATIC) {
            // A label hands the focus to the control it labels.
            if (HWND next = WinEnumDlgItem(dlg, h, EDI_NEXTTABITEM, FALSE))
                FocusItem(dlg, next, true);
            return true;
        }
        if (!WinIsWindowEnabled(h))
            continue;
        FocusItem(dlg, h, false);
        if (c.code & DLGC_BUTTON)
            Click(dlg, h, c);
        return true;
    }
    return false;
}

} // namespace

void UpdateDefaultEmphasis(HWND dlg, HWND focus) {
    DialogInfo info;
    Recall(dlg, info);
    HWND wanted = info.defaultButton;
    if (focus && IsPushButton(Describe(focus)))
        wanted = focus;
    for (HWND h : ItemsOf(dlg)) {
        Control c = Describe(h);
        if (!IsPushButton(c))
            continue;
        bool has = (c.code & DLGC_DEFAULT) != 0;
        if (has != (h == wanted))
            WinSendMsg(h, BM_SETDEFAULT, MPFROMSHORT(h == wanted), nullptr);
    }
}

void FocusItem(HWND dlg, HWND item, bool byTab) {
    WinSetFocus(HWND_DESKTOP, item);
    Control c = Describe(item);
    if (byTab && (c.code & DLGC_ENTRYFIELD)) {
        SHORT limit = SHORT(SHORT1FROMMR(WinSendMsg(item, EM_QUERYTEXTLIMIT, nullptr, nullptr)));
        if (limit <= 0)
            limit = 0x7FFF;
        WinSendMsg(item, EM_SETSEL, MPFROM2SHORT(0, limit), nullptr);
    }
    UpdateDefaultEmphasis(dlg, item);
}

bool DialogKey(HWND dlg, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return false;
    const HWND focus = FocusOf(dlg);
    const bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    if (fs & KC_VIRTUALKEY) {
        switch (CHARMSG_VKEY(mp2)) {
        case VK_TAB:
            if (ctrl || alt)
                return false;
            Move(dlg, focus, shift ? EDI_PREVTABITEM : EDI_NEXTTABITEM, true);
            return true;
        case VK_BACKTAB:
            if (ctrl || alt)
                return false;
            Move(dlg, focus, EDI_PREVTABITEM, true);
            return true;
        case VK_LEFT:
        case VK_UP:
            if (ctrl || alt || !focus)
                return false;
            Move(dlg, focus, EDI_PREVGROUPITEM, false);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            if (ctrl || alt || !focus)
                return false;
            Move(dlg, focus, EDI_NEXTGROUPITEM, false);
            return true;
        case VK_NEWLINE:
        case VK_ENTER:
            if (ctrl || alt)
                return false;
            Enter(dlg, focus);
            return true;
        case VK_ESC:
            if (ctrl || alt)
                return false;
            WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
            return true;
        default: break;
        }
    }
    const USHORT chr = CHARMSG_CHR(mp2);
    if (!(fs & KC_CHAR) || ctrl || chr <= ' ')
        return false;
    // Without Alt a letter is the focus control's own when it takes text.
    if (!alt && focus && (Describe(focus).code & (DLGC_ENTRYFIELD | DLGC_MLE)))
        return false;
    return Mnemonic(dlg, focus, chr);
}

} // namespace pm::dlg

using namespace pm::dlg;

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    switch (msg) {
    case WM_INITDLG: return MRFROMSHORT(FALSE);
    case WM_CHAR: {
        if (DialogKey(hwndDlg, mp1, mp2))
            return MRFROMSHORT(TRUE);
        // The frame's keys: the system commands and the action bar.
        USHORT fs = CHARMSG_FS(mp1), vk = CHARMSG_VKEY(mp2);
        bool frameKey = (fs & KC_ALT) || ((fs & KC_VIRTUALKEY) &&
                                          (vk == VK_F10 || vk == VK_ALT || vk == VK_ALTGRAF));
        return frameKey ? FrameDefault(hwndDlg, msg, mp1, mp2) : MRFROMSHORT(FALSE);
    }
    case WM_COMMAND: WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1)); return nullptr;
    case WM_CLOSE:
        WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
    case WM_SETFOCUS:
        // The dialog itself got the focus (activated by a click): it goes
        // on to the control that had it last, or the first tab stop.
        if (SHORT1FROMMP(mp2) && WinIsWindowVisible(hwndDlg)) {
            HWND last = HWND(WinQueryWindowULong(hwndDlg, QWL_HWNDFOCUSSAVE));
            HWND to = ItemOf(hwndDlg, last) && CanFocus(last)
                          ? last
                          : WinEnumDlgItem(hwndDlg, 0, EDI_FIRSTTABITEM, FALSE);
            if (to && to != hwndDlg)
                WinSetFocus(HWND_DESKTOP, to);
            return nullptr;
        }
        return FrameDefault(hwndDlg, msg, mp1, mp2);
    case WM_PAINT:
        if (PaintDialog(hwndDlg))
            return nullptr;
        return FrameDefault(hwndDlg, msg, mp1, mp2);
    case WM_DESTROY: Forget(hwndDlg); return FrameDefault(hwndDlg, msg, mp1, mp2);
    default: return FrameDefault(hwndDlg, msg, mp1, mp2);
    }
}
PM_API_CATCH(nullptr)
