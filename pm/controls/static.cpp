// The static control "#5": text, group boxes, icons, bitmaps, filled and
// framed rectangles, drawn as the kind its style word names now (the low
// seven bits; the text flags of a text static are the bits above them).
// Statics never take the focus.
#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/records.h"
#include "controls/static_bitmap.h"
#include "gpi/look/buttons.h"
#include "gpi/look/paint.h"
#include "gpi/look/statics.h"
#include "kernel/apiscope.h"
#include "pm/pm.h"
#include "win/resource.h"
#include "x11/xconn.h"

#include <cstdlib>

namespace pm::controls {

namespace {

constexpr ULONG kKindMask = 0x7F;

struct StaticData {
    HPOINTER icon = 0;
    bool ownsIcon = false; // loaded from the text: destroyed with the static
    bool byHandle = false; // SM_SETHANDLE chose it
    ULONG iconKind = 0;    // the kind the icon was found for
    // The window's shape as last set: a group box is only its frame and
    // label, so that the controls it groups show through; empty: whole.
    std::vector<look::Rect> shape;
};

WindowRecords<StaticData>& Statics() {
    static WindowRecords<StaticData>& statics = *new WindowRecords<StaticData>;
    return statics;
}

ULONG KindOf(ULONG style) {
    return style & kKindMask;
}

// "#n": n; -1 for any other text.
long ResourceNumber(HWND hwnd) {
    char text[32];
    WinQueryWindowText(hwnd, sizeof text, text);
    if (text[0] != '#' || text[1] < '0' || text[1] > '9')
        return -1;
    char* end = nullptr;
    long n = strtol(text + 1, &end, 10);
    return *end == '\0' && n <= 0xFFFF ? n : -1;
}

void DropIcon(StaticData& d, HPOINTER* toDestroy) {
    if (d.ownsIcon)
        *toDestroy = d.icon;
    d = StaticData{};
}

// The icon of an icon static, found from its text "#n" when no handle was
// set: the program's pointer resource n (SS_ICON) or system pointer n
// (SS_SYSICON).
HPOINTER IconOf(HWND hwnd) {
    ULONG kind = KindOf(WinQueryWindowULong(hwnd, QWL_STYLE));
    HPOINTER old = 0;
    StaticData* d = Statics().Find(hwnd);
    if (!d)
        return 0;
    if (d->byHandle || (d->icon && d->iconKind == kind))
        return d->icon;
    if (kind != SS_ICON && kind != SS_SYSICON)
        return d->icon;
    DropIcon(*d, &old);
    if (old)
        WinDestroyPointer(old);
    long n = ResourceNumber(hwnd);
    HPOINTER h = 0;
    if (n >= 0)
        h = kind == SS_ICON ? WinLoadPointer(HWND_DESKTOP, 0, USHORT(n))
                            : WinQuerySysPointer(HWND_DESKTOP, SHORT(n), FALSE);
    d = Statics().Find(hwnd);
    if (!d || d->byHandle) {
        if (h && kind == SS_ICON)
            WinDestroyPointer(h); // the static went or got a handle meanwhile
        return d ? d->icon : 0;
    }
    d->icon = h;
    d->ownsIcon = h && kind == SS_ICON;
    d->iconKind = kind;
    return h;
}

// The text changed: an icon found from the old text is found again.
void ForgetTextIcon(HWND hwnd) {
    HPOINTER old = 0;
    StaticData* d = Statics().Find(hwnd);
    if (!d || d->byHandle)
        return;
    DropIcon(*d, &old);
    if (old)
        WinDestroyPointer(old);
}

void SetHandle(HWND hwnd, HPOINTER h) {
    HPOINTER old = 0;
    StaticData* d = Statics().Find(hwnd);
    if (!d)
        return;
    DropIcon(*d, &old);
    d->icon = h;
    d->byHandle = true;
    if (old && old != h)
        WinDestroyPointer(old);
}

bool SameRects(const std::vector<look::Rect>& a, const std::vector<look::Rect>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].cx != b[i].cx || a[i].cy != b[i].cy)
            return false;
    return true;
}

// Sets the window's shape for its kind, when it changed.
void UpdateShape(HWND hwnd, ULONG kind, std::string_view text, const look::Font& font) {
    std::vector<look::Rect> want;
    if (kind == SS_GROUPBOX) {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        want = look::GroupBoxShape(look::Rect{0, 0, int(r.xRight), int(r.yTop)}, text, font);
    }
    StaticData* d = Statics().Find(hwnd);
    if (!d || SameRects(d->shape, want))
        return;
    d->shape = want;
    std::vector<x11::Connection::ShapeRect> rects;
    for (const look::Rect& r : want)
        rects.push_back({r.x, r.y, r.cx, r.cy});
    x11::Lease c;
    if (c) {
        c->SetShape(hwnd, rects);
        c->Flush();
    }
}

void PaintStatic(HWND hwnd) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG kind = KindOf(style);
    bool disabled = (style & WS_DISABLED) != 0;
    look::Palette p = SystemPalette();
    look::Rgb bg = ControlBackground(hwnd, p);
    char text[1024];
    WinQueryWindowText(hwnd, sizeof text, text);
    HPOINTER icon = (kind == SS_ICON || kind == SS_SYSICON) ? IconOf(hwnd) : 0;
    const PMRESOURCE* bitmap = nullptr;
    if (kind == SS_BITMAP)
        if (long n = ResourceNumber(hwnd); n >= 0)
            bitmap = win::FindResource(0, RT_BITMAP, USHORT(n));
    const look::Font& font = look::Font::System();
    UpdateShape(hwnd, kind, text, font);
    PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::Rect all{0, 0, cx, cy};
        switch (kind) {
        case SS_TEXT:
            look::DrawStaticText(cr, all, text, unsigned(style & 0xFFFF & ~kKindMask), disabled, bg,
                                 p, font);
            break;
        case SS_GROUPBOX:
            look::FillRect(cr, all, bg);
            look::DrawGroupBox(cr, all, text, disabled, bg, p, font);
            break;
        case SS_ICON:
        case SS_SYSICON:
            look::FillRect(cr, all, bg);
            DrawPointerIcon(
                cr, icon, look::Point{std::max(0, (cx - 32) / 2), std::max(0, (cy - 32) / 2)}, bg);
            break;
        case SS_BITMAP:
            look::FillRect(cr, all, bg);
            if (bitmap)
                DrawBitmapBytes(cr, bitmap->data, bitmap->cb, look::Point{0, 0});
            break;
        case SS_FGNDRECT: look::DrawStaticRect(cr, all, look::StaticFill::Foreground, bg, p); break;
        case SS_HALFTONERECT:
            look::DrawStaticRect(cr, all, look::StaticFill::Halftone, bg, p);
            break;
        case SS_BKGNDRECT:
            look::DrawStaticRect(cr, all, look::StaticFill::Background, bg, p);
            break;
        case SS_FGNDFRAME:
        case SS_HALFTONEFRAME:
        case SS_BKGNDFRAME: {
            look::FillRect(cr, all, bg);
            look::StaticFill f = kind == SS_FGNDFRAME       ? look::StaticFill::Foreground
                                 : kind == SS_HALFTONEFRAME ? look::StaticFill::Halftone
                                                            : look::StaticFill::Background;
            look::DrawStaticFrame(cr, all, f, bg, p);
            break;
        }
        default: break; // no kind: whoever subclassed it paints it
        }
    });
}

bool MatchesMnemonic(HWND hwnd, MPARAM mp1) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG kind = KindOf(style);
    if (kind == SS_GROUPBOX || (kind == SS_TEXT && (style & DT_MNEMONIC)))
        return TextMatchesMnemonic(hwnd, mp1);
    return false;
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    switch (msg) {
    case WM_CREATE: {
        Statics().Add(hwnd);
        // An icon static without a size takes the icon's.
        auto* cs = static_cast<const CREATESTRUCT*>(mp2);
        ULONG kind = KindOf(WinQueryWindowULong(hwnd, QWL_STYLE));
        if (cs && (kind == SS_ICON || kind == SS_SYSICON) && (cs->cx <= 0 || cs->cy <= 0))
            WinSetWindowPos(hwnd, 0, 0, 0, SHORT(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)),
                            SHORT(WinQuerySysValue(HWND_DESKTOP, SV_CYICON)), SWP_SIZE);
        return nullptr;
    }
    case WM_DESTROY: {
        HPOINTER old = 0;
        if (std::unique_ptr<StaticData> d = Statics().Remove(hwnd))
            if (d->ownsIcon)
                old = d->icon;
        if (old)
            WinDestroyPointer(old);
        return nullptr;
    }
    case WM_PAINT: PaintStatic(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        ForgetTextIcon(hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE: WinInvalidateRect(hwnd, nullptr, FALSE); return nullptr;
    case SM_SETHANDLE:
        SetHandle(hwnd, HPOINTER(LONGFROMMP(mp1)));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(LONGFROMMP(mp1));
    case SM_QUERYHANDLE: return MRFROMLONG(IconOf(hwnd));
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_STATIC);
    case WM_MATCHMNEMONIC: return MRFROMSHORT(MatchesMnemonic(hwnd, mp1) ? TRUE : FALSE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(5, StaticProc, 8, CS_SYNCPAINT);

} // namespace

} // namespace pm::controls
