#include "controls/control.h"

#include "gpi/ps.h"

namespace pm::controls {

look::Palette SystemPalette() {
    look::Palette p = look::DefaultPalette();
    for (long i = SYSCLR_WINDOWSTATICTEXT; i <= SYSCLR_HELPHILITE; ++i) {
        LONG v = WinQuerySysColor(HWND_DESKTOP, i, 0);
        if (look::Rgb* e = look::PaletteEntry(p, i); e && v >= 0)
            *e = look::Rgb::FromLong(uint32_t(v));
    }
    return p;
}

void PaintWindow(HWND hwnd, const std::function<void(cairo_t*, int, int)>& fn) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    if (cairo_t* cr = gpi::ContextOf(hps)) {
        cairo_save(cr);
        cairo_identity_matrix(cr); // the look draws top down in pixels
        fn(cr, int(r.xRight), int(r.yTop));
        cairo_restore(cr);
    }
    WinEndPaint(hps);
}

MRESULT NotifyOwner(HWND hwnd, USHORT code, MPARAM mp2) {
    HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    if (!owner)
        return nullptr;
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

} // namespace pm::controls
