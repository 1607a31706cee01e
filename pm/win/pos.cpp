// Moving, sizing, showing, hiding and stacking windows of any process.
#include "kernel/apiscope.h"
#include "win/input.h"
#include "win/queue.h"

#include <cstdint>
#include <unistd.h>

namespace pm::win {

namespace {

constexpr USHORT kChangeFlags = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE |
                                SWP_ACTIVATE | SWP_DEACTIVATE | SWP_MINIMIZE | SWP_MAXIMIZE |
                                SWP_RESTORE | SWP_FOCUSACTIVATE | SWP_FOCUSDEACTIVATE;

struct Planned {
    SWP swp{};
    WinInfo info;
    std::shared_ptr<Window> local;
    HWND belowModal = 0; // the system-modal window it must stay below
};

// WM_ADJUSTWINDOWPOS goes to the window's own procedure, wherever it runs.
void Adjust(Planned& p) {
    if ((p.swp.fs & SWP_NOADJUST) || !p.info.pm || !(p.swp.fs & kChangeFlags))
        return;
    SWP swp = p.swp;
    SendWithRecord(p.swp.hwnd, WM_ADJUSTWINDOWPOS, &swp, sizeof swp, nullptr);
    swp.hwnd = p.swp.hwnd; // the record stays about this window
    p.swp = swp;
}

// State the shared property carries: zero sizes, minimized and maximized.
void UpdateState(Planned& p) {
    if (!p.info.pm)
        return;
    const SWP& s = p.swp;
    uint32_t setFlags = 0, clearFlags = 0;
    if (s.fs & SWP_SIZE) {
        (s.cx <= 0 ? setFlags : clearFlags) |= kStateZeroCx;
        (s.cy <= 0 ? setFlags : clearFlags) |= kStateZeroCy;
    }
    ULONG setStyle = 0, clearStyle = 0;
    if (s.fs & SWP_MINIMIZE) {
        setStyle |= WS_MINIMIZED;
        clearStyle |= WS_MAXIMIZED;
    } else if (s.fs & SWP_MAXIMIZE) {
        setStyle |= WS_MAXIMIZED;
        clearStyle |= WS_MINIMIZED;
    } else if (s.fs & SWP_RESTORE) {
        clearStyle |= WS_MINIMIZED | WS_MAXIMIZED;
    }
    uint32_t flags = p.info.st.flags;
    ULONG style = p.info.st.style;
    if (((flags | setFlags) & ~clearFlags) == flags && ((style | setStyle) & ~clearStyle) == style)
        return;
    UpdateSharedState(s.hwnd, [&](SharedState& st) {
        st.flags = (st.flags | setFlags) & ~clearFlags;
        st.style = (st.style | setStyle) & ~clearStyle;
    });
    p.info.st.flags = (flags | setFlags) & ~clearFlags;
    p.info.st.style = (style | setStyle) & ~clearStyle;
}

// The X requests of one record.
void Apply(x11::Connection* c, Planned& p, bool wm) {
    const SWP& s = p.swp;
    WinInfo& i = p.info;
    // Another process's window under a manager: what is asked now is what
    // the next request builds on.
    if (wm && !p.local && i.parent == HWND_DESKTOP)
        NoteAskedPlace(s.hwnd, s.fs, i, (s.fs & SWP_MOVE) ? s.x : i.x,
                       (s.fs & SWP_MOVE) ? s.y : i.y,
                       (s.fs & SWP_SIZE) ? std::max<int>(s.cx, i.pm ? 0 : 1) : i.cx,
                       (s.fs & SWP_SIZE) ? std::max<int>(s.cy, i.pm ? 0 : 1) : i.cy);
    if (!i.pm && i.parent == HWND_DESKTOP) {
        ApplyForeignTop(c, s, i, wm);
        SnapshotForget(s.hwnd);
        return;
    }
    int cx = (s.fs & SWP_SIZE) ? std::max<int>(s.cx, 0) : i.cx;
    int cy = (s.fs & SWP_SIZE) ? std::max<int>(s.cy, 0) : i.cy;
    int x = (s.fs & SWP_MOVE) ? s.x : i.x;
    int y = (s.fs & SWP_MOVE) ? s.y : i.y;
    bool geom = (s.fs & (SWP_SIZE | SWP_MOVE)) != 0;
    bool stack = (s.fs & SWP_ZORDER) || ((s.fs & SWP_ACTIVATE) && !(s.fs & SWP_ZORDER));
    Xid sibling = 0;
    x11::Stack mode = x11::Stack::Above;
    if (s.fs & SWP_ZORDER) {
        if (s.hwndInsertBehind == HWND_BOTTOM) {
            mode = x11::Stack::Below;
        } else if (s.hwndInsertBehind && s.hwndInsertBehind != HWND_TOP) {
            sibling = s.hwndInsertBehind;
            mode = x11::Stack::Below;
        }
    }
    // Raised or shown while a system-modal window is up: just below it.
    if (p.belowModal && (s.fs & SWP_SHOW || (stack && mode == x11::Stack::Above && !sibling))) {
        stack = true;
        sibling = p.belowModal;
        mode = x11::Stack::Below;
    }
    // PM keeps the lower left corner when sizing; X keeps the upper left.
    int xh = std::max(cy, 1);
    int xcx = std::max(cx, 1);
    int xx = x, xy = i.parentHeight - (y + xh);
    // A pm frame that a manager manages: the hints go first, so that the
    // manager takes the size and does not focus or place it anew on a map.
    bool pmFrame = i.pm && (i.st.flags & kStateTopLevel) && (i.st.flags & kStateFrame);
    bool managedPm = wm && pmFrame;
    // Kept also without a manager: one may start later.
    if (pmFrame && (s.fs & (SWP_SIZE | SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)))
        SetManagedSizeHints(c, s.hwnd, i, i.st.style, xcx, xh);
    // Foreign top-level windows went to ApplyForeignTop above.
    if (geom)
        c->Configure(s.hwnd, true, xx, xy, true, xcx, xh, false, 0, x11::Stack::Above);
    if (stack) {
        if (wm && i.pm)
            StackUnderManager(c, s.hwnd, i, sibling, mode);
        else
            c->Configure(s.hwnd, false, 0, 0, false, 0, 0, true, sibling, mode);
    }
    // Local windows: shown in pm, a frame is mapped under a manager only
    // once it has a size (DeferMap).
    bool wasShown = (i.style & WS_VISIBLE) != 0, wasDeferred = false;
    if (p.local) {
        pm::MutexLock g(RegistryMutex());
        wasShown = p.local->mapped;
        wasDeferred = p.local->mapDeferred;
    }
    bool hide = (s.fs & SWP_HIDE) && !(s.fs & SWP_SHOW);
    bool shown = !hide && ((s.fs & SWP_SHOW) || wasShown);
    bool deferred = false, mapped = false;
    if (i.parent != HWND_OBJECT) {
        if (p.local && shown && (!wasShown || wasDeferred))
            deferred = DeferMap(*p.local, wm, cx <= 0 || cy <= 0);
        if (shown && !deferred && ((s.fs & SWP_SHOW) || wasDeferred)) {
            mapped = !wasShown || wasDeferred;
            bool activate = (s.fs & SWP_ACTIVATE) || (wasDeferred && p.local->activateDeferred);
            if (managedPm && mapped)
                PrepareManagedMap(c, s.hwnd, i, xx, xy, xcx, xh, activate);
            c->Map(s.hwnd);
        } else if (hide) {
            c->Unmap(s.hwnd);
        }
    }
    if (p.local) {
        pm::MutexLock g(RegistryMutex());
        Window& w = *p.local;
        w.x = x;
        w.y = y;
        w.cx = cx;
        w.cy = cy;
        // In a manager's frame the manager confirms what pm asked for with
        // notices of its own; elsewhere a request that changes the place,
        // size or stacking makes one event, with the geometry it leaves (a
        // restack with the place as it is).
        bool inManager = NoteManagedRequest(w, c->Root(), geom, xx, xy, xcx, xh);
        if (!inManager) {
            if (geom)
                ExpectNotice(w.ownConfigures, {xx, xy, xcx, xh});
            if (stack)
                ExpectNotice(w.ownConfigures, {xx, xy, xcx, xh});
        }
        if (i.parent != HWND_OBJECT) {
            // One event for each change of the X map state.
            if (mapped || (hide && wasShown && !wasDeferred))
                ++w.pendingMaps;
            w.mapped = shown;
            w.mapDeferred = deferred;
            if (deferred && (s.fs & SWP_SHOW))
                w.activateDeferred = (s.fs & SWP_ACTIVATE) != 0;
        }
    }
    if (void* surface = p.local && (s.fs & SWP_SIZE) ? SurfaceOf(*p.local) : nullptr)
        x11::Connection::ResizeSurface(surface, xcx, xh);
    // A managed frame's children for its new height (ChildrenKeepTop).
    if (p.local && (s.fs & SWP_SIZE) && managedPm)
        PlaceChildren(c, p.local, xh);
    SnapshotForget(s.hwnd);
}

bool Plan(const SWP& in, Planned& p, const WinInfo* known, bool knownOk) {
    p.swp = in;
    bool exists = known ? knownOk : GetInfo(in.hwnd, p.info);
    if (known)
        p.info = *known;
    if (!exists || in.hwnd == HWND_DESKTOP || in.hwnd == HWND_OBJECT)
        return false;
    // A program's window in a manager's frame: what it is asked goes to the
    // frame that presents it, except a place or size inside the frame,
    // which is the manager's to give. A handle the caller had for the
    // window on the desktop, before pm showed it for the manager to frame,
    // stands for the frame with it, place and size too.
    if (p.info.wmClient) {
        HWND frame = p.info.parent;
        if (!GetInfo(frame, p.info))
            return false;
        p.swp.hwnd = frame;
        if (!ShownThroughOwnHandle(in.hwnd))
            p.swp.fs &= USHORT(~(SWP_MOVE | SWP_SIZE));
    }
    p.local = FindLocal(in.hwnd);
    if (p.local)
        p.info.parentHeight = ParentHeightOf(p.info.parent);
    else if (p.info.parent == HWND_DESKTOP)
        RecallAskedPlace(p.swp.hwnd, p.info);
    return true;
}

BOOL SetPositions(PSWP pswp, USHORT cswp, bool grab) {
    if (!pswp)
        return FALSE;
    BOOL all = TRUE;
    std::vector<Planned> plans;
    plans.reserve(cswp);
    // The windows of several records that ask for no WM_ADJUSTWINDOWPOS
    // (which could change other windows meanwhile) are asked for together.
    std::vector<WinInfo> infos;
    std::vector<bool> infoOk;
    std::vector<size_t> batched(cswp, SIZE_MAX);
    if (cswp > 1) {
        std::vector<HWND> hwnds;
        for (USHORT n = 0; n < cswp; ++n)
            if (pswp[n].fs & SWP_NOADJUST) {
                batched[n] = hwnds.size();
                hwnds.push_back(pswp[n].hwnd);
            }
        if (hwnds.size() > 1)
            GetInfos(hwnds, infos, infoOk);
        else
            batched.assign(cswp, SIZE_MAX);
    }
    // Every answer first: a grab is never held while another thread or
    // process works.
    for (USHORT n = 0; n < cswp; ++n) {
        Planned p;
        size_t b = batched[n];
        bool known = b != SIZE_MAX;
        if (!Plan(pswp[n], p, known ? &infos[b] : nullptr, known && infoOk[b])) {
            all = FALSE;
            continue;
        }
        Adjust(p);
        pswp[n].fs = p.swp.fs;
        if (!(p.swp.fs & kChangeFlags))
            continue;
        UpdateState(p);
        plans.push_back(std::move(p));
    }
    if (plans.empty())
        return all;
    bool wm = false;
    {
        x11::Lease c;
        wm = c && c->WindowManagerRunning();
    }
    if (wm)
        for (Planned& p : plans)
            if (!p.info.pm && p.info.parent == HWND_DESKTOP) {
                MoveIconicFirst(p.swp, p.info);
                HandRestoreToManager(p.swp, p.info);
            }
    HWND modal = 0;
    bool modalRead = false;
    for (Planned& p : plans) {
        if (p.info.parent != HWND_DESKTOP || !(p.swp.fs & (SWP_ZORDER | SWP_ACTIVATE | SWP_SHOW)))
            continue;
        if (!modalRead) {
            modal = DisplaySystemModal();
            modalRead = true;
        }
        if (KeptBelowModal(p.swp.hwnd, modal))
            p.belowModal = modal;
    }
    {
        x11::Lease c;
        if (!c)
            return FALSE;
        if (grab)
            c->GrabServer();
        for (Planned& p : plans)
            Apply(c.get(), p, wm);
        if (grab)
            c->UngrabServer();
        // Done when the call returns, for every client.
        c->Sync();
    }
    FinishWithdrawals();
    for (Planned& p : plans)
        if (p.local)
            ReportGeometry(p.local);
    // Activation and focus send messages: after the X work, outside the grab.
    std::vector<std::pair<HWND, USHORT>> activations;
    for (Planned& p : plans)
        if (p.swp.fs & (SWP_ACTIVATE | SWP_DEACTIVATE | SWP_FOCUSACTIVATE | SWP_FOCUSDEACTIVATE))
            activations.push_back({p.swp.hwnd, p.swp.fs});
    ApplyActivationFlagsOf(activations);
    return all;
}

} // namespace

void ReportGeometry(const std::shared_ptr<Window>& w) {
    int x, y, cx, cy, ocx, ocy;
    bool moved, sized, shown, showChanged;
    {
        pm::MutexLock g(RegistryMutex());
        if (w->destroying)
            return;
        moved = w->x != w->repX || w->y != w->repY;
        sized = w->cx != w->repCx || w->cy != w->repCy;
        showChanged = w->mapped != w->repShown;
        x = w->x;
        y = w->y;
        cx = w->cx;
        cy = w->cy;
        ocx = w->repCx;
        ocy = w->repCy;
        shown = w->mapped;
        w->repX = x;
        w->repY = y;
        w->repCx = cx;
        w->repCy = cy;
        w->repShown = shown;
    }
    if (sized)
        SendTo(w->hwnd, WM_SIZE, MPFROM2SHORT(ocx, ocy), MPFROM2SHORT(cx, cy));
    if (moved)
        SendTo(w->hwnd, WM_MOVE, nullptr, nullptr);
    if (showChanged)
        SendTo(w->hwnd, WM_SHOW, MPFROMSHORT(shown ? TRUE : FALSE), nullptr);
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy,
                     USHORT fs) try {
    pm::ApiScope scope;
    SWP swp{fs, cy, cx, y, x, hwndInsertBehind, hwnd};
    return SetPositions(&swp, 1, false);
}
PM_API_CATCH(FALSE)

BOOL WinSetMultWindowPos(HAB, PSWP pswp, USHORT cswp) try {
    pm::ApiScope scope;
    return SetPositions(pswp, cswp, true);
}
PM_API_CATCH(FALSE)

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) try {
    pm::ApiScope scope;
    WinInfo info;
    if (!pswp || !GetInfo(hwnd, info))
        return FALSE;
    pswp->fs = 0;
    if (info.style & WS_MINIMIZED)
        pswp->fs |= SWP_MINIMIZE;
    if (info.style & WS_MAXIMIZED)
        pswp->fs |= SWP_MAXIMIZE;
    pswp->fs |= (info.style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
    pswp->x = SHORT(info.x);
    pswp->y = SHORT(info.y);
    pswp->cx = SHORT(info.cx);
    pswp->cy = SHORT(info.cy);
    pswp->hwnd = hwnd;
    pswp->hwndInsertBehind = 0;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) try {
    pm::ApiScope scope;
    WinInfo info;
    if (!prcl || !GetInfo(hwnd, info))
        return FALSE;
    *prcl = RECTL{0, 0, info.cx, info.cy};
    return TRUE;
}
PM_API_CATCH(FALSE)

// The lower left corner of a window in desktop coordinates.
static bool OriginOf(HWND hwnd, LONG& x, LONG& y) {
    x = y = 0;
    for (int depth = 0; depth < 256; ++depth) {
        if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
            return true;
        WinInfo info;
        if (!GetInfo(hwnd, info))
            return false;
        x += info.x;
        y += info.y;
        hwnd = info.parent;
    }
    return false;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, SHORT cwpt) try {
    pm::ApiScope scope;
    if (!prgptl || cwpt < 0)
        return FALSE;
    LONG fx, fy, tx, ty;
    if (!OriginOf(hwndFrom ? hwndFrom : HWND_DESKTOP, fx, fy) ||
        !OriginOf(hwndTo ? hwndTo : HWND_DESKTOP, tx, ty))
        return FALSE;
    for (SHORT n = 0; n < cwpt; ++n) {
        prgptl[n].x += fx - tx;
        prgptl[n].y += fy - ty;
    }
    return TRUE;
}
PM_API_CATCH(FALSE)
