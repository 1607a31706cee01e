// Minimized, maximized and normal frames: WM_ADJUSTWINDOWPOS of a frame
// turns the state flags into the position of the new state, and keeps the
// restore and icon positions in the frame words where every process sees
// them.
#include "controls/frame.h"

#include <cstring>
#include <set>

namespace pm::controls {

namespace {

LONG Sv(SHORT i) {
    return WinQuerySysValue(HWND_DESKTOP, i);
}

SHORT Word(HWND frame, SHORT index) {
    return SHORT(WinQueryWindowUShort(frame, index));
}

// The x of the icon in slot n of the icon strip.
int SlotX(int n) {
    return n * SlotWidth() + (SlotWidth() - int(Sv(SV_CXICON))) / 2;
}

// The first slot of the strip no other minimized frame of the parent holds.
int FirstFreeSlot(HWND frame, HWND parent) {
    std::set<int> used;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND w = WinGetNextWindow(e)) {
        WinLockWindow(w, FALSE);
        if (w == frame)
            continue;
        char cls[8] = {};
        WinQueryClassName(w, sizeof cls, cls);
        if (strcmp(cls, "#1") != 0)
            continue;
        // The caller of a multiple positioning, often another process, marks
        // each frame minimized after its adjustment: this process's copy of
        // a sibling's state may not have seen that yet.
        RefreshShared(w);
        if (!(WinQueryWindowULong(w, QWL_STYLE) & WS_MINIMIZED) || !WinIsWindowVisible(w))
            continue;
        SWP s;
        if (!WinQueryWindowPos(w, &s))
            continue;
        if (s.y < Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN)) {
            used.insert((s.x + s.cx / 2) / SlotWidth());
        } else {
            // Minimized in the same multiple positioning, not yet moved:
            // its icon words hold the slot it was given.
            SHORT ix = Word(w, QWS_XMINIMIZE), iy = Word(w, QWS_YMINIMIZE);
            if ((ix || iy) && iy < Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN))
                used.insert((ix + int(Sv(SV_CXICON)) / 2) / SlotWidth());
        }
    }
    WinEndEnumWindows(e);
    int n = 0;
    while (used.count(n))
        ++n;
    int slots = std::max(1, int(Sv(SV_CXSCREEN)) / SlotWidth());
    return n < slots ? n : 0;
}

void WriteRestore(HWND frame, const SWP& cur) {
    WinSetWindowUShort(frame, QWS_XRESTORE, USHORT(cur.x));
    WinSetWindowUShort(frame, QWS_YRESTORE, USHORT(cur.y));
    WinSetWindowUShort(frame, QWS_CXRESTORE, USHORT(cur.cx));
    WinSetWindowUShort(frame, QWS_CYRESTORE, USHORT(cur.cy));
}

// A frame minimized while maximized comes back maximized; the bit lives in
// the frame's flags word, so that every process restores it alike.
void SetRestoreMaximized(HWND frame, bool on) {
    USHORT f = WinQueryWindowUShort(frame, QWS_FLAGS);
    USHORT n = on ? USHORT(f | kFlagRestoreMaximized) : USHORT(f & ~kFlagRestoreMaximized);
    if (n != f)
        WinSetWindowUShort(frame, QWS_FLAGS, n);
}

// The maximized place: the full-screen area (or the parent's), with the
// border outside it.
void MaximizedPos(HWND frame, HWND parent, PSWP swp) {
    int bcx = 0, bcy = 0;
    BorderSize(frame, bcx, bcy);
    int x0 = 0, y0 = int(Sv(SV_CYSCREEN) - Sv(SV_CYFULLSCREEN));
    int cx = int(Sv(SV_CXFULLSCREEN)), cy = int(Sv(SV_CYFULLSCREEN));
    if (parent != HWND_DESKTOP) {
        RECTL r{};
        WinQueryWindowRect(parent, &r);
        x0 = y0 = 0;
        cx = int(r.xRight);
        cy = int(r.yTop);
    }
    swp->x = SHORT(x0 - bcx);
    swp->y = SHORT(y0 - bcy);
    swp->cx = SHORT(cx + 2 * bcx);
    swp->cy = SHORT(cy + 2 * bcy);
    swp->fs |= SWP_MOVE | SWP_SIZE;
}

void KeepIconPlace(HWND frame, const SWP& cur) {
    WinSetWindowUShort(frame, QWS_XMINIMIZE, USHORT(cur.x));
    WinSetWindowUShort(frame, QWS_YMINIMIZE, USHORT(cur.y));
}

} // namespace

int SlotWidth() {
    return int(Sv(SV_CXICON)) * 3;
}

void AdjustState(HWND frame, PSWP swp) {
    if (!swp)
        return;
    const USHORT state = swp->fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    if (!state)
        return;
    // Another process may have written the words since this one last looked.
    RefreshShared(frame);
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    bool isMin = (style & WS_MINIMIZED) != 0, isMax = (style & WS_MAXIMIZED) != 0;
    SWP cur;
    if (!WinQueryWindowPos(frame, &cur))
        return;
    HWND parent = WinQueryWindow(frame, QW_PARENT, FALSE);
    if (swp->fs & SWP_MINIMIZE) {
        if (isMin)
            return;
        // The frame (or a subclass) may take the change over.
        if (WinSendMsg(frame, WM_MINMAXFRAME, swp, nullptr))
            return;
        if (!isMax)
            WriteRestore(frame, cur);
        SetRestoreMaximized(frame, isMax);
        SHORT x = Word(frame, QWS_XMINIMIZE), y = Word(frame, QWS_YMINIMIZE);
        if (x == 0 && y == 0) {
            // Never placed: the first free slot of the strip.
            x = SHORT(SlotX(FirstFreeSlot(frame, parent)));
            y = 0;
        }
        WinSetWindowUShort(frame, QWS_XMINIMIZE, USHORT(x));
        WinSetWindowUShort(frame, QWS_YMINIMIZE, USHORT(y));
        swp->x = x;
        swp->y = y;
        swp->cx = SHORT(Sv(SV_CXICON));
        swp->cy = SHORT(Sv(SV_CYICON));
        swp->fs |= SWP_MOVE | SWP_SIZE;
    } else if (swp->fs & SWP_MAXIMIZE) {
        if (isMax)
            return;
        if (WinSendMsg(frame, WM_MINMAXFRAME, swp, nullptr))
            return;
        if (!isMin)
            WriteRestore(frame, cur);
        else
            KeepIconPlace(frame, cur);
        SetRestoreMaximized(frame, false);
        MaximizedPos(frame, parent, swp);
    } else {
        if (!isMin && !isMax)
            return;
        if (WinSendMsg(frame, WM_MINMAXFRAME, swp, nullptr))
            return;
        if (isMin)
            KeepIconPlace(frame, cur);
        if (isMin && (WinQueryWindowUShort(frame, QWS_FLAGS) & kFlagRestoreMaximized)) {
            // Back to maximized; the next restore goes to the restore words.
            SetRestoreMaximized(frame, false);
            swp->fs = USHORT((swp->fs & ~SWP_RESTORE) | SWP_MAXIMIZE);
            MaximizedPos(frame, parent, swp);
            return;
        }
        SetRestoreMaximized(frame, false);
        // A place or size given with the restore is the one the caller
        // wants; the restore words fill in only what it left out.
        if (!(swp->fs & SWP_MOVE)) {
            swp->x = Word(frame, QWS_XRESTORE);
            swp->y = Word(frame, QWS_YRESTORE);
        }
        if (!(swp->fs & SWP_SIZE)) {
            swp->cx = Word(frame, QWS_CXRESTORE);
            swp->cy = Word(frame, QWS_CYRESTORE);
        }
        swp->fs |= SWP_MOVE | SWP_SIZE;
    }
}

} // namespace pm::controls
