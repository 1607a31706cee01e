// PmWatchPointerWindow: what may have changed about the window under the
// pointer since the last look. The watched window, its ancestors up to the
// root and, under a window manager, the frame and the windows between send
// their structure and property events to a connection kept for this alone;
// the pointer is read on that connection too, so every event the server
// made before it answered has arrived with the answer. An inspector over a
// still desktop then costs one round trip a look.
#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "win/internal.h"

#include <algorithm>

namespace pm::win {
namespace {

struct Watch {
    std::unique_ptr<x11::Connection> conn;
    bool started = false;
    HWND hwnd = 0;
    std::vector<Xid> windows;
    bool procedureText = false;
    bool pointerKnown = false;
    int x = 0, y = 0;
};

pm::Mutex watchMutex;
Watch& watch PM_GUARDED_BY(watchMutex) = *new Watch;

// The X windows whose events may change what hwnd's description and the
// choice of the window under the pointer read.
std::vector<Xid> WindowsAround(x11::Connection* c, HWND hwnd) {
    Xid root = c->Root();
    std::vector<Xid> out{root};
    if (hwnd == 0 || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT || hwnd == HWND_TOP ||
        hwnd == HWND_BOTTOM)
        return out;
    x11::WindowData d;
    d.id = hwnd;
    if (!c->QueryOne(d, x11::WantTree | x11::WantAttrs | x11::WantGeom | x11::WantPm |
                            x11::WantForeign))
        return out;
    out.push_back(hwnd);
    // The frame around it and the windows between, or the program's window
    // in a frame it stands for.
    WindowMap data;
    Managed m;
    if (ReadManagedAround(c, d, data, m))
        for (auto& [id, wd] : data)
            out.push_back(id);
    for (auto& [frame, client] : m.clientOf)
        out.push_back(client);
    Xid x = d.parent;
    for (int depth = 0; x && x != root && depth < 64; ++depth) {
        x11::WindowData p;
        p.id = x;
        if (!c->QueryOne(p, x11::WantTree))
            break;
        out.push_back(x);
        x = p.parent;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A pm window whose procedure answers text queries its own way may change
// its text without telling the server.
bool TextOnlyInProcedure(HWND hwnd) {
    WinInfo info;
    return GetInfo(hwnd, info, InfoBasic) && info.pm && hwnd != HWND_DESKTOP &&
           hwnd != HWND_OBJECT && !(info.st.flags & kStateDefaultText);
}

} // namespace
} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

ULONG PmWatchPointerWindow(HWND hwnd, PPOINTL pptl) try {
    pm::ApiScope scope;
    if (!pptl) {
        SetError(ERROR_INVALID_PARAMETER);
        return PWC_POINTER | PWC_WINDOW;
    }
    pm::MutexLock g(watchMutex);
    Watch& w = watch;
    ULONG changed = 0;
    if (!w.conn || w.conn->Broken()) {
        w.conn = x11::Connection::Open();
        w.started = false;
        w.windows.clear();
        if (!w.conn) {
            WinQueryPointerPos(HWND_DESKTOP, pptl);
            return PWC_POINTER | PWC_WINDOW;
        }
    }
    x11::Connection* c = w.conn.get();
    if (!w.started || w.hwnd != hwnd) {
        for (Xid x : w.windows)
            c->WatchWindow(x, false);
        w.windows = WindowsAround(c, hwnd);
        for (Xid x : w.windows)
            c->WatchWindow(x, true);
        w.started = true;
        w.hwnd = hwnd;
        changed |= PWC_WINDOW;
    }
    x11::PointerState ps;
    if (!c->QueryPointer(ps)) {
        w.started = false;
        WinQueryPointerPos(HWND_DESKTOP, pptl);
        return PWC_POINTER | PWC_WINDOW;
    }
    if (c->DropEvents())
        changed |= PWC_WINDOW;
    // Read after the events: a change of the window's kind came with one.
    if (changed & PWC_WINDOW)
        w.procedureText = TextOnlyInProcedure(hwnd);
    if (!w.pointerKnown || ps.rootX != w.x || ps.rootY != w.y)
        changed |= PWC_POINTER;
    w.pointerKnown = true;
    w.x = ps.rootX;
    w.y = ps.rootY;
    pptl->x = ps.rootX;
    pptl->y = c->RootHeight() - 1 - ps.rootY;
    if (w.procedureText)
        changed |= PWC_TEXT;
    return changed;
}
PM_API_CATCH(PWC_POINTER | PWC_WINDOW)
