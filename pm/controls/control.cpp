#include "controls/control.h"

#include "gpi/look/icons.h"
#include "gpi/look/paint.h"
#include "gpi/look/text.h"
#include "gpi/ps.h"
#include "win/input.h"

#include <cctype>
#include <cstring>

namespace pm::controls {

look::Palette SystemPalette() {
    look::Palette p = look::DefaultPalette();
    // One read of the desktop's colours for all of them.
    LONG all[SYSCLR_CSYSCOLORS];
    win::QuerySysColors(all);
    for (long i = SYSCLR_WINDOWSTATICTEXT; i <= SYSCLR_HELPHILITE; ++i) {
        LONG v = all[i - SYSCLR_WINDOWSTATICTEXT];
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

look::Rgb ControlBackground(HWND hwnd, const look::Palette& p) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    char cls[16] = {};
    if (parent && parent != HWND_DESKTOP)
        WinQueryClassName(parent, sizeof cls, cls);
    return strcmp(cls, "#1") == 0 ? p.dialogBackground : p.window;
}

namespace {

// The system pointers that stand for the message-box icons.
bool SystemMessageIcon(HPOINTER hptr, look::MessageIcon& icon) {
    static const struct {
        SHORT iptr;
        look::MessageIcon icon;
    } kIcons[] = {
        {SPTR_ICONINFORMATION, look::MessageIcon::Information},
        {SPTR_ICONQUESTION, look::MessageIcon::Question},
        {SPTR_ICONWARNING, look::MessageIcon::Warning},
        {SPTR_ICONERROR, look::MessageIcon::Error},
    };
    for (const auto& k : kIcons)
        if (WinQuerySysPointer(HWND_DESKTOP, k.iptr, FALSE) == hptr) {
            icon = k.icon;
            return true;
        }
    return false;
}

} // namespace

bool DrawPointerIcon(cairo_t* cr, HPOINTER hptr, look::Point at, look::Rgb background) {
    if (!hptr)
        return false;
    win::PointerImage img;
    if (!win::PointerImageOf(hptr, img)) {
        look::MessageIcon icon;
        if (!SystemMessageIcon(hptr, icon))
            return false;
        look::DrawMessageIcon(cr, at, icon);
        return true;
    }
    const look::Rgb inverse{uint8_t(255 - background.r), uint8_t(255 - background.g),
                            uint8_t(255 - background.b)};
    for (int row = 0; row < 32; ++row) {
        for (int col = 0; col < 32; ++col) {
            const int byte = row * 4 + col / 8, bit = 0x80 >> (col % 8);
            const bool a = img.andMask[byte] & bit, x = img.xorMask[byte] & bit;
            if (a && !x)
                continue;
            look::Rgb c = a ? inverse : x ? look::Rgb{255, 255, 255} : look::Rgb{0, 0, 0};
            look::FillRect(cr, look::Rect{at.x + col, at.y + row, 1, 1}, c);
        }
    }
    return true;
}

bool TextMatchesMnemonic(HWND hwnd, MPARAM mp1) {
    char text[256];
    WinQueryWindowText(hwnd, sizeof text, text);
    char key = look::MnemonicKey(text);
    USHORT ch = SHORT1FROMMP(mp1);
    if (!key || ch == 0 || ch > 0xFF)
        return false;
    return std::toupper(static_cast<unsigned char>(key)) == std::toupper(int(ch));
}

look::Point MousePoint(HWND hwnd, MPARAM mp1) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return look::Point{SHORT(SHORT1FROMMP(mp1)), int(r.yTop) - 1 - SHORT(SHORT2FROMMP(mp1))};
}

namespace {
thread_local int popupOpening = 0;
} // namespace

PopupOpening::PopupOpening() {
    ++popupOpening;
}

PopupOpening::~PopupOpening() {
    --popupOpening;
}

void KeepClosedPopupHidden(PSWP swp) {
    if (swp && (swp->fs & SWP_SHOW) && !popupOpening)
        swp->fs &= USHORT(~SWP_SHOW);
}

} // namespace pm::controls
