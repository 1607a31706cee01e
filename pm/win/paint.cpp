// Update regions and the painting entry points. The update region of a
// window is kept as its bounding rectangle; WM_PAINT comes when the queue
// has nothing else to deliver.
#include "gpi/ps.h"
#include "kernel/apiscope.h"
#include "win/queue.h"

namespace pm::win {

namespace {

void Union(RECTL& a, const RECTL& b) {
    a.xLeft = std::min(a.xLeft, b.xLeft);
    a.yBottom = std::min(a.yBottom, b.yBottom);
    a.xRight = std::max(a.xRight, b.xRight);
    a.yTop = std::max(a.yTop, b.yTop);
}

RECTL WholeOf(const Window& w) PM_REQUIRES(registryMutex) {
    return RECTL{0, 0, w.cx, w.cy};
}

} // namespace

void AddInvalid(const std::shared_ptr<Window>& w, const RECTL& r) {
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom)
        return;
    bool disabled;
    {
        pm::MutexLock g(RegistryMutex());
        if (w->invalid) {
            Union(w->invalidRect, r);
        } else {
            w->invalidRect = r;
            w->invalid = true;
        }
        disabled = w->updateDisabled;
    }
    if (w->queue) {
        {
            pm::MutexLock g(w->queue->m);
            w->queue->dirty.insert(w->hwnd);
        }
        // A window with its updates off paints nothing until they are
        // turned on again, which invalidates it and wakes the queue then.
        if (!disabled)
            w->queue->Wake();
    }
}

void ReleaseSurface(Window& w) {
    void* s;
    {
        pm::MutexLock g(RegistryMutex());
        s = w.surface;
        w.surface = nullptr;
    }
    if (s)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(s));
}

namespace {

// The window's surface, made on its first paint. It is made outside the
// registry lock: making one asks the server, and another thread of this
// process may hold the server grabbed while it waits for that lock.
void* SurfaceFor(const std::shared_ptr<Window>& w) {
    int cx, cy;
    {
        pm::MutexLock g(RegistryMutex());
        if (w->surface)
            return w->surface;
        cx = std::max(w->cx, 1);
        cy = std::max(w->cy, 1);
    }
    void* made = w->queue->conn->CreateSurface(w->hwnd, cx, cy);
    void* lost = nullptr;
    void* s;
    {
        pm::MutexLock g(RegistryMutex());
        if (w->surface) {
            lost = made; // another thread made one meanwhile
        } else if (made) {
            w->surface = made;
            if (w->cx != cx || w->cy != cy) // sized meanwhile
                x11::Connection::ResizeSurface(made, std::max(w->cx, 1), std::max(w->cy, 1));
        }
        s = w->surface;
    }
    if (lost)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(lost));
    // Destroyed meanwhile: its surface went with it or goes now.
    if (s && FindLocal(w->hwnd) != w) {
        ReleaseSurface(*w);
        return nullptr;
    }
    return s;
}

} // namespace

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w) {
        // Another client's window: the server tells its owner to repaint.
        WinInfo info;
        if (!GetInfo(hwnd, info))
            return FALSE;
        pm::x11::Lease c;
        if (!c)
            return FALSE;
        if (prcl)
            c->ClearArea(hwnd, prcl->xLeft, info.cy - prcl->yTop, prcl->xRight - prcl->xLeft,
                         prcl->yTop - prcl->yBottom);
        else
            c->ClearArea(hwnd, 0, 0, 0, 0);
        c->Flush();
        return TRUE;
    }
    RECTL r;
    {
        pm::MutexLock g(RegistryMutex());
        r = prcl ? *prcl : RECTL{0, 0, w->cx, w->cy};
    }
    AddInvalid(w, r);
    if (fIncludeChildren)
        for (auto& ch : AllLocal())
            if (ch->parent == hwnd)
                WinInvalidateRect(ch->hwnd, nullptr, TRUE);
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return FALSE;
    {
        pm::MutexLock g(RegistryMutex());
        const RECTL& u = w->invalidRect;
        if (!prcl || (prcl->xLeft <= u.xLeft && prcl->yBottom <= u.yBottom &&
                      prcl->xRight >= u.xRight && prcl->yTop >= u.yTop))
            w->invalid = false;
    }
    if (fIncludeChildren)
        for (auto& ch : AllLocal())
            if (ch->parent == hwnd)
                WinValidateRect(ch->hwnd, nullptr, TRUE);
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return FALSE;
    pm::MutexLock g(RegistryMutex());
    if (prcl)
        *prcl = w->invalid ? w->invalidRect : RECTL{0, 0, 0, 0};
    return w->invalid ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || !w->queue || !w->queue->conn)
        return 0;
    RECTL r;
    int cy;
    void* surface;
    {
        pm::MutexLock g(RegistryMutex());
        r = w->invalid ? w->invalidRect : WholeOf(*w);
        w->invalid = false;
        cy = std::max(w->cy, 1);
    }
    surface = SurfaceFor(w);
    if (!surface)
        return 0;
    if (prclPaint)
        *prclPaint = r;
    return pm::gpi::CreatePs(hwnd, static_cast<cairo_surface_t*>(surface), cy, &r);
}
PM_API_CATCH(0)

BOOL WinEndPaint(HPS hps) try {
    pm::ApiScope scope;
    HWND hwnd = pm::gpi::WindowOf(hps);
    if (!hwnd)
        return FALSE;
    pm::gpi::DestroyPs(hps);
    pm::x11::Lease c;
    if (c)
        c->Flush();
    return TRUE;
}
PM_API_CATCH(FALSE)

HPS WinGetPS(HWND hwnd) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || !w->queue || !w->queue->conn)
        return 0;
    RECTL r;
    int cy;
    void* surface;
    {
        pm::MutexLock g(RegistryMutex());
        r = WholeOf(*w);
        cy = std::max(w->cy, 1);
    }
    surface = SurfaceFor(w);
    if (!surface)
        return 0;
    return pm::gpi::CreatePs(hwnd, static_cast<cairo_surface_t*>(surface), cy, &r);
}
PM_API_CATCH(0)

BOOL WinReleasePS(HPS hps) try { return WinEndPaint(hps); }
PM_API_CATCH(FALSE)

BOOL WinUpdateWindow(HWND hwnd) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return WinIsWindow(0, hwnd);
    bool paint;
    {
        pm::MutexLock g(RegistryMutex());
        paint = w->invalid && w->mapped && !w->updateDisabled;
    }
    if (paint)
        SendTo(hwnd, WM_PAINT, nullptr, nullptr);
    for (auto& ch : AllLocal())
        if (ch->parent == hwnd)
            WinUpdateWindow(ch->hwnd);
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w)
        return FALSE;
    {
        pm::MutexLock g(RegistryMutex());
        w->updateDisabled = !fEnable;
    }
    if (fEnable) {
        WinInvalidateRect(hwnd, nullptr, TRUE);
        WinUpdateWindow(hwnd);
    }
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinIsWindowShowing(HWND hwnd) try {
    pm::ApiScope scope;
    if (std::shared_ptr<Window> w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        if (w->updateDisabled)
            return FALSE;
    }
    return WinIsWindowVisible(hwnd);
}
PM_API_CATCH(FALSE)
