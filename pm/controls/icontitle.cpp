// The icon title "#32765": the title of a minimized frame, shown below its
// icon in z-order; a click activates the frame, a double click restores it.
#include "controls/builtin.h"
#include "controls/frame.h"
#include "gpi/look/font.h"

namespace pm::controls {

namespace {

HWND FrameOf(HWND hwnd) {
    return WinQueryWindow(hwnd, QW_OWNER, FALSE);
}

MRESULT IconTitleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        char text[512];
        WinQueryWindowText(hwnd, sizeof text, text);
        bool active = IsActiveFrame(FrameOf(hwnd));
        look::Palette p = SystemPalette();
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::DrawIconTitle(cr, look::Rect{0, 0, cx, cy}, text, active, p,
                                look::Font::System());
        });
        return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_BUTTON1DOWN:
        if (HWND f = FrameOf(hwnd))
            WinSetActiveWindow(HWND_DESKTOP, f);
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK:
        if (HWND f = FrameOf(hwnd))
            WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE);
        return MRFROMSHORT(TRUE);
    case WM_CLOSE: return nullptr; // closing is the frame's business
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(32765, IconTitleProc, 8, CS_SYNCPAINT);

} // namespace

void SyncIconTitle(HWND frame) {
    FrameData* d = DataOf(frame, true);
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (!(style & WS_MINIMIZED)) {
        if (HWND t = d->iconTitle) {
            d->iconTitle = 0;
            WinDestroyWindow(t);
        }
        return;
    }
    char text[512];
    WinQueryWindowText(frame, sizeof text, text);
    if (!d->iconTitle) {
        d->iconTitle = WinCreateWindow(WinQueryWindow(frame, QW_PARENT, FALSE), WC_ICONTITLE, text,
                                       0, 0, 0, 0, 0, frame, HWND_TOP, 0, nullptr, nullptr);
        if (!d->iconTitle)
            return;
    }
    SWP f;
    if (!WinQueryWindowPos(frame, &f))
        return;
    look::Size s = look::MeasureIconTitle(look::Font::System(), text);
    s.cx = std::min(s.cx, SlotWidth() - 2); // a long title is cut, not spread over its neighbours
    // The strip below full-screen windows holds the icons; their titles go
    // right above them.
    int x = f.x + f.cx / 2 - s.cx / 2;
    int cxScreen = int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    x = std::max(0, std::min(x, cxScreen - s.cx));
    bool shown = WinIsWindowVisible(frame) != FALSE;
    WinSetWindowPos(
        d->iconTitle, frame, SHORT(x), SHORT(f.y + f.cy), SHORT(s.cx), SHORT(s.cy),
        USHORT(SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_NOADJUST | (shown ? SWP_SHOW : SWP_HIDE)));
}

} // namespace pm::controls
