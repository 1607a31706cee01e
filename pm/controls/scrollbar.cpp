// The scroll bar "#8": range, position and thumb size by message, and its
// painting. The style word is read each time, so SBS_AUTOTRACK set by
// another program at run time takes effect with the next drag.
#include "controls/scrollbar.h"

#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/records.h"
#include "kernel/apiscope.h"

namespace pm::controls::scrollbar {

namespace {

WindowRecords<Bar>& Bars() {
    static WindowRecords<Bar>& bars = *new WindowRecords<Bar>;
    return bars;
}

SHORT Clamp(const Bar& b, int pos) {
    return SHORT(std::max<int>(b.first, std::min<int>(b.last, pos)));
}

void SetRange(Bar& b, SHORT first, SHORT last) {
    b.first = std::min(first, last);
    b.last = std::max(first, last);
}

// The look sizes the slider by visible / (range + visible); the thumb size
// gives visible / total.
int LookVisible(const Bar& b) {
    if (b.visible <= 0 || b.total <= 0)
        return 0;
    long range = long(b.last) - b.first;
    if (b.visible >= b.total)
        return int(std::max(1L, range * 1000));
    return int(
        std::max(1L, (range * b.visible + (b.total - b.visible) / 2) / (b.total - b.visible)));
}

MRESULT BarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    if (msg == WM_CREATE) {
        Bar* b = Bars().Add(hwnd);
        if (auto* cd = static_cast<const SBCDATA*>(mp1); cd && cd->cb >= sizeof(SBCDATA)) {
            SetRange(*b, cd->posFirst, cd->posLast);
            b->pos = Clamp(*b, cd->posThumb);
            b->visible = std::max<SHORT>(cd->cVisible, 0);
            b->total = std::max<SHORT>(cd->cTotal, 0);
        }
        return nullptr;
    }
    Bar* b = Find(hwnd);
    if (!b)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = nullptr;
    if (InputMessage(hwnd, *b, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_DESTROY: {
        CancelInput(hwnd, *b);
        Bars().Remove(hwnd);
        return nullptr;
    }
    case SBM_SETSCROLLBAR: {
        SetRange(*b, SHORT(SHORT1FROMMP(mp2)), SHORT(SHORT2FROMMP(mp2)));
        b->pos = Clamp(*b, SHORT(SHORT1FROMMP(mp1)));
        b->trackPos = Clamp(*b, b->trackPos);
        Repaint(hwnd);
        return MRFROMSHORT(TRUE);
    }
    case SBM_SETPOS: {
        SHORT pos = Clamp(*b, SHORT(SHORT1FROMMP(mp1)));
        if (pos != b->pos) {
            b->pos = pos;
            Repaint(hwnd);
        }
        return MRFROMSHORT(TRUE);
    }
    case SBM_QUERYPOS: return MRFROMSHORT(USHORT(b->pos));
    case SBM_QUERYRANGE: return MRFROM2SHORT(USHORT(b->first), USHORT(b->last));
    case SBM_SETTHUMBSIZE: {
        SHORT visible = SHORT(SHORT1FROMMP(mp1)), total = SHORT(SHORT2FROMMP(mp1));
        if (visible < 0 || total < 0)
            return MRFROMSHORT(FALSE);
        if (visible != b->visible || total != b->total) {
            b->visible = visible;
            b->total = total;
            Repaint(hwnd);
        }
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_SCROLLBAR);
    case WM_ENABLE:
    case WM_SIZE:
        if (msg == WM_ENABLE && !SHORT1FROMMP(mp1))
            CancelInput(hwnd, *b);
        Repaint(hwnd);
        return nullptr;
    case WM_PAINT: {
        look::ScrollBarState s = LookState(hwnd, *b);
        look::Palette p = SystemPalette();
        look::Metrics m = look::SystemMetrics(look::Font::System());
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::DrawScrollBar(cr, look::Rect{0, 0, cx, cy}, s, p, m);
        });
        return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(8, BarProc, 8, CS_SYNCPAINT);

} // namespace

Bar* Find(HWND hwnd) {
    return Bars().Find(hwnd);
}

bool Vertical(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0;
}

bool AutoTrack(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_AUTOTRACK) != 0;
}

look::ScrollBarState LookState(HWND hwnd, const Bar& b) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    look::ScrollBarState s;
    s.vertical = (style & SBS_VERT) != 0;
    s.min = b.first;
    s.max = b.last;
    s.pos = b.pos;
    s.visible = LookVisible(b);
    s.disabled = (style & WS_DISABLED) != 0;
    if (b.tracking) {
        // With autotracking the slider follows the pointer; otherwise its
        // outline does and the slider stays until the drop.
        if (style & SBS_AUTOTRACK)
            s.pos = b.trackPos;
        else
            s.trackStart = b.trackStart;
        s.pressed = look::ScrollPart::Slider;
    } else if (b.onHeld) {
        s.pressed = b.held;
    }
    return s;
}

look::ScrollBarGeometry Geometry(HWND hwnd, const Bar& b) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    look::ScrollBarState s = LookState(hwnd, b);
    s.pos = b.pos;
    return look::LayoutScrollBar(look::Rect{0, 0, int(r.xRight), int(r.yTop)}, s,
                                 look::SystemMetrics(look::Font::System()));
}

void Notify(HWND hwnd, SHORT pos, USHORT cmd) {
    HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
    if (!owner)
        return;
    WinSendMsg(owner, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
               MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)), MPFROM2SHORT(USHORT(pos), cmd));
}

void Repaint(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace pm::controls::scrollbar
