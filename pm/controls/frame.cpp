// The frame window "#1": its procedure, its process-side data, painting of
// the border and of a minimized frame, and WinCreateStdWindow.
#include "controls/frame.h"

#include "controls/builtin.h"
#include "controls/records.h"
#include "gpi/look/font.h"
#include "gpi/look/paint.h"
#include "gpi/ps.h"
#include "kernel/apiscope.h"
#include "win/input.h"
#include "win/internal.h"

#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace pm::controls {

namespace {

WindowRecords<FrameData>& Frames() {
    static WindowRecords<FrameData>& frames = *new WindowRecords<FrameData>;
    return frames;
}

HWND ClientOf(HWND frame) {
    return WinWindowFromID(frame, FID_CLIENT);
}

// The frame's icon (WM_SETICON), centred on the desktop colour; false when
// it has none this process can draw.
bool DrawIcon(HWND hwnd, cairo_t* cr, const look::Rect& all, const look::Palette& p) {
    FrameData* d = DataOf(hwnd);
    if (!d || !d->icon)
        return false;
    look::FillRect(cr, all, p.background);
    return DrawPointerIcon(cr, HPOINTER(d->icon), look::Point{(all.cx - 32) / 2, (all.cy - 32) / 2},
                           p.background);
}

void PaintFrame(HWND hwnd) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    bool active = IsActiveFrame(hwnd);
    look::Palette p = SystemPalette();
    PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::Rect all{0, 0, cx, cy};
        if (style & WS_MINIMIZED) {
            if (DrawIcon(hwnd, cr, all, p))
                return;
            // No icon: a small window with its title bar.
            look::FillRect(cr, all, p.window);
            look::FrameRect(cr, all, p.windowFrame);
            look::Rect bar{2, 2, cx - 4, std::max(cy / 4, 4)};
            look::FillRect(cr, bar, active ? p.activeTitle : p.inactiveTitle);
            look::FrameRect(cr, all.Inset(2), p.windowFrame);
            return;
        }
        bool none = false;
        look::BorderKind kind = BorderKindOf(style, none);
        int bcx = 0, bcy = 0;
        BorderSize(hwnd, bcx, bcy);
        look::FillRect(cr, all.Inset(bcx, bcy), p.window);
        if (none)
            return;
        look::Metrics m = look::SystemMetrics(look::Font::System());
        m.sizeBorder = m.dlgBorder = m.border = std::max(bcx, 1);
        look::DrawBorder(cr, all, kind, active, p, m);
    });
}

void Invalidate(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (HWND t = WinWindowFromID(hwnd, FID_TITLEBAR))
        WinInvalidateRect(t, nullptr, FALSE);
    if (HWND t = WinWindowFromID(hwnd, FID_MINMAX))
        UpdateMinMax(t);
}

// Which border zones a point in the frame lies on (0: none).
int EdgesAt(HWND hwnd, LONG x, LONG y) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    if (!(style & FS_SIZEBORDER) || (style & (WS_MINIMIZED | WS_MAXIMIZED)))
        return 0;
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp))
        return 0;
    int bcx = 0, bcy = 0;
    BorderSize(hwnd, bcx, bcy);
    // The corner zones reach as far along the sides as a title bar is high.
    int corner = int(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR)) + bcy;
    int e = 0;
    bool left = x < bcx, right = x >= swp.cx - bcx, bottom = y < bcy, top = y >= swp.cy - bcy;
    if (!(left || right || bottom || top))
        return 0;
    if (left || ((bottom || top) && x < corner))
        e |= kEdgeLeft;
    if (right || ((bottom || top) && x >= swp.cx - corner))
        e |= kEdgeRight;
    if (bottom || ((left || right) && y < corner))
        e |= kEdgeBottom;
    if (top || ((left || right) && y >= swp.cy - corner))
        e |= kEdgeTop;
    return e;
}

void SysCommand(HWND hwnd, USHORT cmd) {
    switch (cmd) {
    case SC_CLOSE: {
        HWND client = ClientOf(hwnd);
        WinPostMsg(client ? client : hwnd, WM_CLOSE, nullptr, nullptr);
        break;
    }
    case SC_MINIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_MAXIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE); break;
    case SC_RESTORE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE); break;
    case SC_MOVE: BeginKeyboardTrack(hwnd, FrameData::Track::Move, 0); break;
    case SC_SIZE: BeginKeyboardTrack(hwnd, FrameData::Track::Size, kEdgeRight | kEdgeBottom); break;
    case SC_TASKMANAGER:
        if (HWND t = PmQueryTaskListWindow(); t && t != hwnd)
            WinPostMsg(t, WM_SYSCOMMAND, MPFROMSHORT(SC_TASKMANAGER),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        else
            WinAlarm(HWND_DESKTOP, WA_WARNING);
        break;
    default: break;
    }
}

// The keys of the system commands: Alt+F4 closes, Alt+F5 restores, Alt+F7
// moves, Alt+F8 sizes, Alt+F9 minimizes, Alt+F10 maximizes.
bool SysKey(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY) || (fs & (KC_ALT | KC_CTRL)) != KC_ALT)
        return false;
    static const struct {
        USHORT vk, cmd;
    } keys[] = {{VK_F4, SC_CLOSE}, {VK_F5, SC_RESTORE},  {VK_F7, SC_MOVE},
                {VK_F8, SC_SIZE},  {VK_F9, SC_MINIMIZE}, {VK_F10, SC_MAXIMIZE}};
    for (const auto& k : keys)
        if (k.vk == CHARMSG_VKEY(mp2)) {
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(k.cmd),
                       MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
            return true;
        }
    return false;
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: {
        FrameData* d = DataOf(hwnd, true);
        if (const auto* fc = static_cast<const FRAMECDATA*>(mp1); fc && fc->cb >= sizeof(USHORT)) {
            d->fcf = fc->flCreateFlags;
            bool resources = fc->cb >= sizeof(FRAMECDATA);
            CreateFrameControls(hwnd, d->fcf, resources ? fc->hmodResources : HMODULE(0),
                                resources ? fc->idResources : USHORT(0));
            if (d->fcf & FCF_TASKLIST)
                AddSwitchEntry(hwnd);
        }
        return nullptr;
    }
    case WM_DESTROY: {
        HWND title = 0;
        if (FrameData* d = DataOf(hwnd))
            title = d->iconTitle;
        if (title)
            WinDestroyWindow(title);
        RemoveSwitchEntry(hwnd);
        ForgetData(hwnd);
        return nullptr;
    }
    case WM_QUERYFRAMECTLCOUNT: return MRFROMSHORT(FrameControlCount(hwnd));
    case WM_FORMATFRAME:
        return MRFROMSHORT(FormatFrame(hwnd, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2)));
    case WM_SIZE:
        FormatNow(hwnd);
        SyncIconTitle(hwnd);
        Invalidate(hwnd);
        return nullptr;
    case WM_MOVE:
    case WM_SHOW: SyncIconTitle(hwnd); return nullptr;
    case WM_SETBORDERSIZE: {
        FrameData* d = DataOf(hwnd, true);
        d->borderCx = SHORT(SHORT1FROMMP(mp1));
        d->borderCy = SHORT(SHORT1FROMMP(mp2));
        FormatNow(hwnd);
        Invalidate(hwnd);
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYBORDERSIZE: {
        auto* p = static_cast<PPOINTL>(mp1);
        if (!p)
            return nullptr;
        int cx = 0, cy = 0;
        BorderSize(hwnd, cx, cy);
        p->x = cx;
        p->y = cy;
        return MRFROMSHORT(TRUE);
    }
    case WM_UPDATEFRAME:
        // The style or the set of controls changed: lay out and draw anew.
        FormatNow(hwnd);
        Invalidate(hwnd);
        WinInvalidateRect(hwnd, nullptr, TRUE);
        return MRFROMSHORT(TRUE);
    case WM_SETICON: {
        DataOf(hwnd, true)->icon = LONGFROMMP(mp1);
        UpdateSwitchEntry(hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYICON: {
        FrameData* d = DataOf(hwnd);
        return MRFROMLONG(d ? d->icon : 0);
    }
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        const auto* wp = static_cast<const WNDPARAMS*>(mp1);
        if (r && wp && (wp->fsStatus & WPM_TEXT)) {
            char text[512];
            WinQueryWindowText(hwnd, sizeof text, text);
            if (HWND t = WinWindowFromID(hwnd, FID_TITLEBAR))
                WinSetWindowText(t, text);
            FrameData* d = DataOf(hwnd);
            if (HWND it = d ? d->iconTitle : 0)
                WinSetWindowText(it, text);
            UpdateSwitchEntry(hwnd);
        }
        return r;
    }
    case WM_ACTIVATE:
        Invalidate(hwnd);
        if (FrameData* d = DataOf(hwnd); d && d->iconTitle) {
            // Activation raised the icon: its title goes right below it again.
            SyncIconTitle(hwnd);
            WinInvalidateRect(d->iconTitle, nullptr, FALSE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS: {
        // A frame with a client hands the focus on to it, unless the keys
        // are moving or sizing the frame.
        FrameData* d = DataOf(hwnd);
        HWND client = ClientOf(hwnd);
        if (SHORT1FROMMP(mp2) && client && !(d && d->keyboard) &&
            !(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) && WinIsWindowEnabled(client))
            WinSetFocus(HWND_DESKTOP, client);
        return nullptr;
    }
    case WM_PAINT: PaintFrame(hwnd); return nullptr;
    case WM_BUTTON1DOWN: {
        if (TrackInput(hwnd, msg, mp1, mp2))
            return MRFROMSHORT(TRUE);
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        if (style & WS_MINIMIZED) {
            BeginTrack(hwnd, FrameData::Track::Move, 0, hwnd, mp1);
        } else if (int e = EdgesAt(hwnd, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)))) {
            BeginTrack(hwnd, FrameData::Track::Size, e, hwnd, mp1);
        }
        return MRFROMSHORT(TRUE);
    }
    case WM_BUTTON1DBLCLK:
        if (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED)
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
        return MRFROMSHORT(TRUE);
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        if (TrackInput(hwnd, msg, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
        if (TrackInput(hwnd, msg, mp1, mp2) || SysKey(hwnd, mp1, mp2))
            return MRFROMSHORT(TRUE);
        // F10, or Alt alone, takes the keyboard into the action bar.
        if (HWND bar = WinWindowFromID(hwnd, FID_MENU))
            if (PmMenuTranslateChar(bar, mp1, mp2))
                return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
    case WM_HELP:
        // The frame's menus tell the frame; the client carries the commands out.
        if (HWND client = ClientOf(hwnd))
            return WinSendMsg(client, msg, mp1, mp2);
        return nullptr;
    case WM_CLOSE:
        if (HWND client = ClientOf(hwnd))
            return WinSendMsg(client, WM_CLOSE, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SYSCOMMAND: SysCommand(hwnd, SHORT1FROMMP(mp1)); return nullptr;
    case WM_ADJUSTWINDOWPOS: AdjustState(hwnd, static_cast<PSWP>(mp1)); return nullptr;
    case WM_MINMAXFRAME: return MRFROMSHORT(FALSE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(1, FrameProc, CB_FRAMEWORDS, CS_FRAME);

// Cascaded default places: each new frame a little lower and to the right.
void ShellPosition(int& x, int& y, int& cx, int& cy) {
    static std::mutex m;
    static int next = 0;
    int n;
    {
        std::lock_guard<std::mutex> g(m);
        n = next++ % 8;
    }
    int sx = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    int sy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    int full = int(WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN));
    int step = int(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR)) + 4;
    cx = sx * 3 / 5;
    cy = full * 3 / 5;
    x = 16 + n * step;
    y = sy - (sy - full) - cy - 16 - n * step;
    if (y < sy - full)
        y = sy - full;
}

} // namespace

FrameData* DataOf(HWND frame, bool create) {
    return create ? Frames().FindOrAdd(frame) : Frames().Find(frame);
}

void ForgetData(HWND frame) {
    Frames().Remove(frame);
}

bool IsActiveFrame(HWND frame) {
    return frame && WinQueryActiveWindow(HWND_DESKTOP, FALSE) == frame;
}

look::BorderKind BorderKindOf(ULONG style, bool& none) {
    none = false;
    if (style & FS_SIZEBORDER)
        return look::BorderKind::Sizing;
    if (style & FS_DLGBORDER)
        return look::BorderKind::Dialog;
    if (style & FS_BORDER)
        return look::BorderKind::Thin;
    none = true;
    return look::BorderKind::Thin;
}

void BorderSize(HWND frame, int& cx, int& cy) {
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    bool none = false;
    look::BorderKind kind = BorderKindOf(style, none);
    cx = cy = 0;
    if (none)
        return;
    switch (kind) {
    case look::BorderKind::Sizing: {
        FrameData* d = DataOf(frame);
        cx = d && d->borderCx >= 0 ? d->borderCx
                                   : int(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
        cy = d && d->borderCy >= 0 ? d->borderCy
                                   : int(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER));
        break;
    }
    case look::BorderKind::Dialog:
        cx = int(WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
        cy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME));
        break;
    case look::BorderKind::Thin:
        cx = int(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER));
        cy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER));
        break;
    }
}

void RefreshShared(HWND frame) {
    std::shared_ptr<win::Window> w = win::FindLocal(frame);
    x11::Lease c;
    if (w && c)
        win::RefreshLocalState(*w, c.get());
}

POINTL PointerNow() {
    POINTL p{};
    WinQueryPointerPos(HWND_DESKTOP, &p);
    return p;
}

// The frame styles that the frame creation flags stand for.
ULONG FrameStyleOf(ULONG fcf) {
    static const struct {
        ULONG fcf, fs;
    } styles[] = {
        {FCF_SIZEBORDER, FS_SIZEBORDER},
        {FCF_DLGBORDER, FS_DLGBORDER},
        {FCF_BORDER, FS_BORDER},
        {FCF_TASKLIST, FS_TASKLIST},
        {FCF_NOBYTEALIGN, FS_NOBYTEALIGN},
        {FCF_NOMOVEWITHOWNER, FS_NOMOVEWITHOWNER},
        {FCF_SYSMODAL, FS_SYSMODAL},
        {FCF_SHELLPOSITION, FS_SHELLPOSITION},
        {FCF_ICON, FS_ICON},
        {FCF_ACCELTABLE, FS_ACCELTABLE},
    };
    ULONG fs = 0;
    for (const auto& s : styles)
        if (fcf & s.fcf)
            fs |= s.fs;
    return fs;
}

} // namespace pm::controls

using namespace pm::controls;

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, USHORT idResources,
                        PHWND phwndClient) try {
    pm::ApiScope scope;
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    if (phwndClient)
        *phwndClient = 0;
    ULONG style = (flStyle & ~WS_VISIBLE) | FrameStyleOf(fcf);
    int x = 0, y = 0, cx = 0, cy = 0;
    if (fcf & FCF_SHELLPOSITION)
        ShellPosition(x, y, cx, cy);
    FRAMECDATA fc{USHORT(sizeof(FRAMECDATA)), fcf, hmod, idResources};
    HWND frame =
        WinCreateWindow(hwndParent ? hwndParent : HWND_DESKTOP, WC_FRAME, pszTitle, style, SHORT(x),
                        SHORT(y), SHORT(cx), SHORT(cy), 0, HWND_TOP, idResources, &fc, nullptr);
    if (!frame)
        return 0;
    if (fcf & FCF_ICON)
        if (HPOINTER icon = WinLoadPointer(HWND_DESKTOP, hmod, idResources))
            WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), nullptr);
    if (pszClientClass && *pszClientClass) {
        // The client is always shown with its frame, whatever its style asks.
        HWND client = WinCreateWindow(frame, pszClientClass, nullptr, flStyleClient | WS_VISIBLE, 0,
                                      0, 0, 0, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            ULONG err = WinGetLastError(0);
            WinDestroyWindow(frame);
            pm::win::SetError(err ? err : ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (phwndClient)
            *phwndClient = client;
    }
    FormatNow(frame);
    if (flStyle & WS_VISIBLE)
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0,
                        SWP_SHOW | ((fcf & FCF_SHELLPOSITION) ? SWP_ACTIVATE : 0));
    return frame;
}
PM_API_CATCH(0)
