// WinMessageBox: a dialog made in code with the caption, an icon, the text
// and the buttons of its style, run modally. A system-modal box takes the
// pointer and the keyboard of the whole display until it is answered.
#include "dlg/msgbox.h"
#include "controls/control.h"
#include "controls/records.h"
#include "dlg/dlg.h"
#include "gpi/look/font.h"
#include "gpi/look/paint.h"
#include "gpi/look/text.h"
#include "kernel/apiscope.h"
#include "win/input.h"
#include "win/queue.h"

namespace pm::dlg::msgbox {

namespace {

constexpr const char* kBodyClass = "PmMessageBoxBody";
constexpr USHORT kGrabTimer = 0x7F01;
constexpr int kGrabRetryMs = 50;

struct Box {
    USHORT style = 0;
    std::vector<Button> buttons;
    std::optional<look::MessageIcon> icon;
    look::Rect iconRect, textRect; // in the body
    bool grabbed = false;
};

controls::WindowRecords<Box>& Boxes() {
    static controls::WindowRecords<Box>& boxes = *new controls::WindowRecords<Box>;
    return boxes;
}

bool BoxOf(HWND dlg, Box& out) {
    return Boxes().Copy(dlg, out);
}

// The icon and the text, on the dialog's face.
MRESULT BodyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    Box box;
    BoxOf(WinQueryWindow(hwnd, QW_PARENT, FALSE), box);
    char text[4096] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    look::Palette p = controls::SystemPalette();
    controls::PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::FillRect(cr, look::Rect{0, 0, cx, cy}, p.dialogBackground);
        if (box.icon)
            look::DrawMessageIcon(cr, look::Point{box.iconRect.x, box.iconRect.y}, *box.icon);
        look::DrawTextBlock(cr, look::Font::System(), text, box.textRect, kTextFlags,
                            look::TextColors{p.windowText, p.dialogBackground, p.disabledText});
    });
    return nullptr;
}

PFNWP titleBarProc = nullptr;

// The title bar of a box that does not move: a click only activates it.
MRESULT FixedTitleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_BUTTON1DOWN:
        WinSetActiveWindow(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT, FALSE));
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: return MRFROMSHORT(TRUE);
    default: return titleBarProc ? titleBarProc(hwnd, msg, mp1, mp2) : nullptr;
    }
}

void MarkDesktop(HWND modal) {
    x11::Lease c;
    if (!c)
        return;
    uint32_t id = uint32_t(modal);
    c->SetProperty(c->Root(), x11::Atom::PmSysModalWindow, x11::Atom::Cardinal, 32, &id, 1);
    c->Flush();
}

// The grabs of a system-modal box; false until the server granted them.
bool Grab(HWND dlg) {
    x11::Lease c;
    return c && c->GrabInputFor(x11::Xid(dlg));
}

void TryGrab(HWND dlg) {
    bool ok = Grab(dlg);
    Boxes().Update(dlg, [ok](Box& b) { b.grabbed = ok; });
    if (ok) {
        WinStopTimer(0, dlg, kGrabTimer);
        MarkDesktop(dlg);
    } else
        WinStartTimer(0, dlg, kGrabTimer, kGrabRetryMs);
}

bool HasButton(const Box& box, USHORT id) {
    for (const Button& b : box.buttons)
        if (b.id == id)
            return true;
    return false;
}

MRESULT BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Box box;
    BoxOf(hwnd, box);
    switch (msg) {
    case WM_INITDLG: {
        // The default button starts with the focus.
        DialogInfo info;
        if (Recall(hwnd, info) && info.defaultButton)
            FocusItem(hwnd, info.defaultButton, false);
        return MRFROMSHORT(TRUE);
    }
    case WM_COMMAND: {
        USHORT id = SHORT1FROMMP(mp1);
        if (id != MBID_HELP && HasButton(box, id))
            WinDismissDlg(hwnd, id);
        else if (id == DID_CANCEL && box.buttons.size() == 1 && box.buttons[0].id == MBID_OK)
            WinDismissDlg(hwnd, MBID_OK); // Escape answers a box with only OK
        return nullptr;
    }
    case WM_HELP:
        if (HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE))
            WinPostMsg(owner, WM_HELP, mp1, mp2);
        return nullptr;
    case WM_SYSCOMMAND:
        if (!(box.style & MB_MOVEABLE) && SHORT1FROMMP(mp1) == SC_MOVE)
            return nullptr;
        if (SHORT1FROMMP(mp1) == SC_CLOSE) {
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_MENU, 0));
            return nullptr;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_MENUEND:
        // The system menu's capture replaced the grab.
        if ((box.style & MB_SYSTEMMODAL) && box.grabbed)
            TryGrab(hwnd);
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kGrabTimer) {
            TryGrab(hwnd);
            return nullptr;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN: {
        // Under the grab, clicks on other clients' windows come here.
        SWP swp;
        SHORT x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
        if (WinQueryWindowPos(hwnd, &swp) && (x < 0 || y < 0 || x >= swp.cx || y >= swp.cy))
            return MRFROMSHORT(TRUE);
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

void RegisterBody() {
    static std::once_flag once;
    std::call_once(once, [] { WinRegisterClass(0, kBodyClass, BodyProc, CS_SYNCPAINT, 0); });
}

// The box's place: centred on its owner's window when that is shown, else
// on the screen, and kept on the screen.
POINTL PlaceOf(HWND owner, int cx, int cy) {
    const int sx = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    const int sy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    RECTL around{0, 0, sx, sy};
    if (owner) {
        HWND top = win::TopLevelOf(owner);
        SWP swp;
        if (top && WinIsWindowVisible(top) && WinQueryWindowPos(top, &swp) &&
            !(WinQueryWindowULong(top, QWL_STYLE) & WS_MINIMIZED))
            around = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }
    LONG x = (around.xLeft + around.xRight - cx) / 2;
    LONG y = (around.yBottom + around.yTop - cy) / 2;
    x = std::max<LONG>(0, std::min<LONG>(x, sx - cx));
    y = std::max<LONG>(0, std::min<LONG>(y, sy - cy));
    return POINTL{x, y};
}

void TrimSysMenu(HWND dlg) {
    HWND sys = WinWindowFromID(dlg, FID_SYSMENU);
    if (!sys)
        return;
    for (USHORT id : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_TASKMANAGER})
        WinSendMsg(sys, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), nullptr);
    // The separator before the task list item goes with it.
    WinSendMsg(sys, MM_DELETEITEM, MPFROM2SHORT(0xFFFF, TRUE), nullptr);
    WinSendMsg(sys, MM_DELETEITEM, MPFROM2SHORT(0xFFFF, TRUE), nullptr);
}

HWND MakeBox(HWND parent, HWND owner, const std::string& text, const std::string& caption,
             USHORT id, USHORT style) {
    Box box;
    box.style = style;
    box.buttons = ButtonsOf(style);
    box.icon = IconOf(style);
    const int sx = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    Layout l = LayoutBox(text, caption, box.buttons, box.icon.has_value(), sx);
    box.iconRect = l.icon;
    box.textRect = l.text;

    POINTL at = PlaceOf(owner, l.cx, l.cy);
    if (parent != HWND_DESKTOP)
        WinMapWindowPoints(HWND_DESKTOP, parent, &at, 1);
    const bool sysModal = style & MB_SYSTEMMODAL;
    ULONG fcf = FCF_TITLEBAR | FCF_DLGBORDER | ((style & MB_MOVEABLE) ? FCF_SYSMENU : 0);
    FRAMECDATA fc{USHORT(sizeof(FRAMECDATA)), fcf, 0, 0};
    ULONG fs = WS_SAVEBITS | WS_CLIPSIBLINGS | FS_DLGBORDER | (sysModal ? FS_SYSMODAL : 0);
    HWND dlg = WinCreateWindow(parent, WC_FRAME, caption.c_str(), fs, SHORT(at.x), SHORT(at.y),
                               SHORT(l.cx), SHORT(l.cy), owner, HWND_TOP, id, &fc, nullptr);
    if (!dlg)
        return 0;
    pm::win::SetDialogKind(dlg, true, true);
    Boxes().Add(dlg, std::make_unique<Box>(box));
    Remember(dlg, DialogInfo{});
    WinSubclassWindow(dlg, BoxProc);
    if (!(style & MB_MOVEABLE))
        if (HWND title = WinWindowFromID(dlg, FID_TITLEBAR))
            titleBarProc = WinSubclassWindow(title, FixedTitleProc);
    TrimSysMenu(dlg);

    // Pixels from the top left of the frame to its own coordinates.
    auto create = [&](PCSZ cls, const char* t, ULONG ws, const look::Rect& r, USHORT cid) {
        return WinCreateWindow(dlg, cls, t, ws, SHORT(r.x), SHORT(l.cy - r.Bottom()), SHORT(r.cx),
                               SHORT(r.cy), dlg, HWND_BOTTOM, cid, nullptr, nullptr);
    };
    const size_t def = DefaultIndexOf(style, box.buttons.size());
    HWND defaultButton = 0;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const Button& b = box.buttons[i];
        ULONG ws = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | BS_PUSHBUTTON |
                   (i == def ? BS_DEFAULT : 0) | (b.id == MBID_HELP ? BS_HELP : 0);
        HWND h = create(WC_BUTTON, b.text, ws, l.buttons[i], b.id);
        if (i == def)
            defaultButton = h;
    }
    create(kBodyClass, text.c_str(), WS_VISIBLE | WS_GROUP, l.body, 0xFFFF);
    Update(dlg, [defaultButton](DialogInfo& i) { i.defaultButton = defaultButton; });
    WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(defaultButton), nullptr);
    return dlg; // WinProcessDlg shows it once the owner is disabled
}

} // namespace

} // namespace pm::dlg::msgbox

using namespace pm::dlg;

USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, USHORT flStyle) try {
    pm::ApiScope scope;
    if (!pm::win::CurrentQueue()) {
        pm::win::SetError(ERROR_INVALID_FUNCTION);
        return MBID_ERROR;
    }
    if (!hwndParent)
        hwndParent = HWND_DESKTOP;
    if (hwndOwner == HWND_DESKTOP)
        hwndOwner = 0;
    msgbox::RegisterBody();
    HWND dlg = msgbox::MakeBox(hwndParent, hwndOwner, pszText ? pszText : "",
                               pszCaption ? pszCaption : "", idWindow, flStyle);
    if (!dlg)
        return MBID_ERROR;
    const bool sysModal = flStyle & MB_SYSTEMMODAL;
    if (sysModal) {
        // Every process keeps its windows below the box and out of the
        // activation from the start, grab or not.
        pm::win::SetSystemModalWindow(dlg);
        msgbox::MarkDesktop(dlg);
        // The grabs need the box on the screen: the loop's first message.
        WinPostMsg(dlg, WM_TIMER, MPFROMSHORT(msgbox::kGrabTimer), nullptr);
    }
    USHORT result = WinProcessDlg(dlg);
    if (sysModal) {
        {
            pm::x11::Lease c;
            if (c)
                c->UngrabInput();
        }
        msgbox::MarkDesktop(0);
        pm::win::SetSystemModalWindow(0);
    }
    WinDestroyWindow(dlg);
    Forget(dlg);
    msgbox::Boxes().Remove(dlg);
    return result ? result : MBID_ERROR;
}
PM_API_CATCH(MBID_ERROR)
