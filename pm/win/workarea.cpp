// The work area of the desktop: what panels, docks and the other monitors
// leave for the windows around a given one; and what a window is to the
// desktop (a dock or panel is not one of the user's windows).
#include "kernel/apiscope.h"
#include "win/input.h"

using namespace pm::win;
namespace x11 = pm::x11;

BOOL PmQueryWorkArea(HWND hwnd, PRECTL prcl) try {
    pm::ApiScope scope;
    if (!prcl)
        return FALSE;
    x11::Lease c;
    if (!c)
        return FALSE;
    int rootH = c->RootHeight();
    // The window's rectangle on the desktop, in X's coordinates; none
    // (the primary monitor) for the desktop itself or a window that is gone.
    int x = 0, y = 0, cx = 0, cy = 0;
    SWP swp{};
    if (hwnd && hwnd != HWND_DESKTOP && WinQueryWindowPos(hwnd, &swp)) {
        POINTL pt{swp.x, swp.y};
        WinMapWindowPoints(WinQueryWindow(hwnd, QW_PARENT, FALSE), HWND_DESKTOP, &pt, 1);
        x = int(pt.x);
        cx = swp.cx;
        cy = swp.cy;
        y = rootH - (int(pt.y) + cy);
    }
    int ox, oy, ow, oh;
    c->WorkArea(x, y, cx, cy, ox, oy, ow, oh);
    prcl->xLeft = ox;
    prcl->xRight = ox + ow;
    prcl->yTop = rootH - oy;
    prcl->yBottom = rootH - (oy + oh);
    return TRUE;
}
PM_API_CATCH(FALSE)

USHORT PmQueryWindowType(HWND hwnd) try {
    pm::ApiScope scope;
    WinInfo info;
    if (!hwnd || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || !GetInfo(hwnd, info, InfoBasic))
        return PMWT_ERROR;
    if (info.managerOwn)
        return PMWT_MANAGER;
    if (info.pm)
        return PMWT_NORMAL;
    switch (info.kind) {
    case x11::WindowKind::Normal: return PMWT_NORMAL;
    case x11::WindowKind::Dialog: return PMWT_DIALOG;
    case x11::WindowKind::Utility: return PMWT_UTILITY;
    case x11::WindowKind::Desktop: return PMWT_DESKTOP;
    case x11::WindowKind::Dock: return PMWT_DOCK;
    case x11::WindowKind::Toolbar: return PMWT_TOOLBAR;
    case x11::WindowKind::Menu: return PMWT_MENU;
    case x11::WindowKind::Splash: return PMWT_SPLASH;
    case x11::WindowKind::Notification: return PMWT_NOTIFICATION;
    case x11::WindowKind::Tooltip: return PMWT_TOOLTIP;
    case x11::WindowKind::Dnd: return PMWT_DND;
    }
    return PMWT_NORMAL;
}
PM_API_CATCH(PMWT_ERROR)
