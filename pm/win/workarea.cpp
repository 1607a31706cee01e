// The work area of the desktop: what panels, docks and the other monitors
// leave for the windows around a given one.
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
