// Moving and sizing a frame by hand: with the mouse from the title bar or
// the sizing border, or with the keyboard after SC_MOVE and SC_SIZE (the
// arrows move by a step, Enter keeps, Escape returns to where it began).
#include "controls/frame.h"
#include "win/internal.h"

namespace pm::controls {

namespace {

constexpr int kKeyStep = 8;

void Place(HWND frame, FrameData& d) {
    POINTL p = PointerNow();
    int dx = int(p.x - d.start.x), dy = int(p.y - d.start.y);
    const SWP& s = d.startPos;
    if (d.track == FrameData::Track::Move) {
        WinSetWindowPos(frame, 0, SHORT(s.x + dx), SHORT(s.y + dy), 0, 0, SWP_MOVE);
        return;
    }
    int bcx = 0, bcy = 0;
    BorderSize(frame, bcx, bcy);
    int title = int(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    int minCx = 2 * bcx + 3 * title, minCy = 2 * bcy + title;
    int l = s.x, b = s.y, r = s.x + s.cx, t = s.y + s.cy;
    if (d.edges & kEdgeLeft)
        l = std::min(l + dx, r - minCx);
    if (d.edges & kEdgeRight)
        r = std::max(r + dx, l + minCx);
    if (d.edges & kEdgeBottom)
        b = std::min(b + dy, t - minCy);
    if (d.edges & kEdgeTop)
        t = std::max(t + dy, b + minCy);
    WinSetWindowPos(frame, 0, SHORT(l), SHORT(b), SHORT(r - l), SHORT(t - b), SWP_MOVE | SWP_SIZE);
}

void End(HWND frame, FrameData& d) {
    bool keys = d.keyboard;
    d.track = FrameData::Track::None;
    d.keyboard = false;
    if (WinQueryCapture(HWND_DESKTOP, FALSE) == frame)
        WinSetCapture(HWND_DESKTOP, 0);
    if (keys) {
        // The keys go back to the client, if there is one.
        if (HWND client = WinWindowFromID(frame, FID_CLIENT))
            WinSetFocus(HWND_DESKTOP, client);
    }
}

} // namespace

namespace {

void Start(HWND frame, FrameData::Track how, int edges, bool keyboard, POINTL start) {
    FrameData* d = DataOf(frame, true);
    SWP pos;
    if (!WinQueryWindowPos(frame, &pos))
        return;
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (how == FrameData::Track::Size && (style & (WS_MINIMIZED | WS_MAXIMIZED)))
        return;
    d->track = how;
    d->edges = edges;
    d->keyboard = keyboard;
    d->start = start;
    d->startPos = pos;
    WinSetCapture(HWND_DESKTOP, frame);
    if (keyboard)
        WinSetFocus(HWND_DESKTOP, frame);
}

} // namespace

namespace {

// The manager's direction of a sizing from the border zones (top left 0,
// then clockwise to left 7).
int DirectionOf(int edges) {
    static const struct {
        int edges, direction;
    } table[] = {
        {kEdgeLeft | kEdgeTop, 0},     {kEdgeTop, 1},
        {kEdgeRight | kEdgeTop, 2},    {kEdgeRight, 3},
        {kEdgeRight | kEdgeBottom, 4}, {kEdgeBottom, 5},
        {kEdgeLeft | kEdgeBottom, 6},  {kEdgeLeft, 7},
    };
    for (const auto& t : table)
        if (t.edges == edges)
            return t.direction;
    return 4;
}

} // namespace

void BeginTrack(HWND frame, FrameData::Track how, int edges, HWND from, MPARAM pressed) {
    // A click that is over already (the release is queued behind the
    // press) moves nothing.
    if (!(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000))
        return;
    POINTL p{SHORT(SHORT1FROMMP(pressed)), SHORT(SHORT2FROMMP(pressed))};
    WinMapWindowPoints(from, HWND_DESKTOP, &p, 1);
    // Under a window manager that offers it, the manager moves and sizes
    // the frame from where the button went down, and pm hears of the result.
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (how == FrameData::Track::Move || !(style & (WS_MINIMIZED | WS_MAXIMIZED)))
        if (win::BeginManagerDrag(frame, how == FrameData::Track::Move ? 8 : DirectionOf(edges), p))
            return;
    Start(frame, how, edges, false, p);
}

void BeginKeyboardTrack(HWND frame, FrameData::Track how, int edges) {
    Start(frame, how, edges, true, PointerNow());
}

bool TrackInput(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
    FrameData* d = DataOf(frame);
    if (!d || d->track == FrameData::Track::None)
        return false;
    switch (msg) {
    case WM_MOUSEMOVE: Place(frame, *d); return true;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
        if (msg == WM_BUTTON1UP && d->keyboard)
            return true;
        Place(frame, *d);
        End(frame, *d);
        return true;
    case WM_CHAR: {
        USHORT fs = CHARMSG_FS(mp1);
        if (!d->keyboard || (fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY))
            return d->keyboard;
        switch (CHARMSG_VKEY(mp2)) {
        case VK_LEFT: d->start.x += kKeyStep; break;
        case VK_RIGHT: d->start.x -= kKeyStep; break;
        case VK_UP: d->start.y -= kKeyStep; break;
        case VK_DOWN: d->start.y += kKeyStep; break;
        case VK_ENTER:
        case VK_NEWLINE: End(frame, *d); return true;
        case VK_ESC: {
            const SWP& s = d->startPos;
            WinSetWindowPos(frame, 0, s.x, s.y, s.cx, s.cy, SWP_MOVE | SWP_SIZE);
            End(frame, *d);
            return true;
        }
        default: return true;
        }
        Place(frame, *d);
        return true;
    }
    default: return false;
    }
}

} // namespace pm::controls
