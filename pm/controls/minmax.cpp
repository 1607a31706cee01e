// The minimize and maximize buttons (FID_MINMAX): one or two buttons at the
// right of the title bar; a click sends the frame its system command.
#include "controls/frame.h"
#include "gpi/look/paint.h"

#include <vector>

namespace pm::controls {

namespace {

constexpr char kClass[] = "PmFrameMinMax";

struct Button {
    look::MinMaxGlyph glyph;
    USHORT command;
};

// The buttons as they stand for the frame's state, left to right.
std::vector<Button> ButtonsOf(HWND hwnd) {
    HWND frame = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    FrameData* d = DataOf(frame);
    ULONG fcf = d ? d->fcf : FCF_MINMAX;
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    std::vector<Button> out;
    if (fcf & FCF_MINBUTTON) {
        if (style & WS_MINIMIZED)
            out.push_back({look::MinMaxGlyph::Restore, SC_RESTORE});
        else
            out.push_back({look::MinMaxGlyph::Minimize, SC_MINIMIZE});
    }
    if (fcf & FCF_MAXBUTTON) {
        if (style & WS_MAXIMIZED)
            out.push_back({look::MinMaxGlyph::Restore, SC_RESTORE});
        else
            out.push_back({look::MinMaxGlyph::Maximize, SC_MAXIMIZE});
    }
    return out;
}

// The button under x, or -1.
int ButtonAt(HWND hwnd, LONG x) {
    int w = int(WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON));
    int n = int(ButtonsOf(hwnd).size());
    if (x < 0 || w <= 0)
        return -1;
    int i = int(x / w);
    return i < n ? i : -1;
}

// Window word 0: the pressed button plus one, 0 when none is.
int Pressed(HWND hwnd) {
    return int(WinQueryWindowUShort(hwnd, QWS_USER)) - 1;
}
void SetPressed(HWND hwnd, int i) {
    if (Pressed(hwnd) == i)
        return;
    WinSetWindowUShort(hwnd, QWS_USER, USHORT(i + 1));
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT MinMaxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: {
        std::vector<Button> buttons = ButtonsOf(hwnd);
        int pressed = Pressed(hwnd);
        int w = int(WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON));
        look::Palette p = SystemPalette();
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::FillRect(cr, look::Rect{0, 0, cx, cy}, p.buttonMiddle);
            for (size_t i = 0; i < buttons.size(); ++i)
                look::DrawMinMaxButton(cr, look::Rect{int(i) * w, 0, w, cy}, buttons[i].glyph,
                                       int(i) == pressed, p);
        });
        return nullptr;
    }
    case WM_BUTTON1DOWN: {
        HWND frame = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        WinSetActiveWindow(HWND_DESKTOP, frame);
        int i = ButtonAt(hwnd, SHORT(SHORT1FROMMP(mp1)));
        if (i >= 0) {
            SetPressed(hwnd, i);
            WinSetCapture(HWND_DESKTOP, hwnd);
        }
        return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            return MRFROMSHORT(TRUE); // the release decides
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP: {
        int pressed = Pressed(hwnd);
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        SetPressed(hwnd, -1);
        RECTL r;
        WinQueryWindowRect(hwnd, &r);
        LONG y = SHORT(SHORT2FROMMP(mp1));
        int at = ButtonAt(hwnd, SHORT(SHORT1FROMMP(mp1)));
        std::vector<Button> buttons = ButtonsOf(hwnd);
        if (pressed >= 0 && at == pressed && y >= 0 && y < r.yTop &&
            size_t(pressed) < buttons.size())
            WinPostMsg(WinQueryWindow(hwnd, QW_PARENT, FALSE), WM_SYSCOMMAND,
                       MPFROMSHORT(buttons[size_t(pressed)].command),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        return MRFROMSHORT(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND CreateMinMax(HWND frame, ULONG fcf) {
    (void)fcf;
    // Registered in every process that makes one; a second registration
    // of the same class is harmless.
    WinRegisterClass(0, kClass, MinMaxProc, CS_SYNCPAINT, 8);
    return WinCreateWindow(frame, kClass, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                           FID_MINMAX, nullptr, nullptr);
}

} // namespace pm::controls
