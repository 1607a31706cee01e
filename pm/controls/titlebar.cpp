// The title bar "#9": shows its text (the frame's title) in the active or
// inactive colours; dragging it moves the frame, a double click maximizes
// or restores it.
#include "controls/builtin.h"
#include "controls/frame.h"
#include "gpi/look/font.h"

namespace pm::controls {

namespace {

HWND FrameOf(HWND hwnd) {
    return WinQueryWindow(hwnd, QW_PARENT, FALSE);
}

MRESULT TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        char text[512];
        WinQueryWindowText(hwnd, sizeof text, text);
        bool active = IsActiveFrame(FrameOf(hwnd));
        look::Palette p = SystemPalette();
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::DrawTitleBar(cr, look::Rect{0, 0, cx, cy}, text, active, p, look::Font::System());
        });
        return nullptr;
    }
    case WM_BUTTON1DOWN: {
        HWND frame = FrameOf(hwnd);
        WinSetActiveWindow(HWND_DESKTOP, frame);
        if (!(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED))
            BeginTrack(frame, FrameData::Track::Move, 0, hwnd, mp1);
        return MRFROMSHORT(TRUE);
    }
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        // Queued here before the frame took the mouse.
        if (TrackInput(FrameOf(hwnd), msg, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DBLCLK: {
        HWND frame = FrameOf(hwnd);
        if (!WinWindowFromID(frame, FID_MINMAX))
            return MRFROMSHORT(TRUE);
        bool max = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED) != 0;
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(max ? SC_RESTORE : SC_MAXIMIZE),
                   MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        return MRFROMSHORT(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(9, TitleBarProc, 8, CS_SYNCPAINT);

} // namespace

void CreateTitleBar(HWND frame) {
    char text[512];
    WinQueryWindowText(frame, sizeof text, text);
    WinCreateWindow(frame, WC_TITLEBAR, text, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_TITLEBAR,
                    nullptr, nullptr);
}

} // namespace pm::controls
