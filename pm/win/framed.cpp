// pm's view of the windows a window manager manages. The manager reparents
// every program's window into a frame of its own, a root child full of
// decoration windows. Here such a frame is found (a root child made by the
// manager's client with a program's window below it) and presented as the
// program's one top-level window: its title, class and process are the
// program's, its rectangle is the frame's, and the program's window is its
// FID_CLIENT child. A pm window in a frame stands in the frame's place, as
// the desktop's child it is. The manager's other windows are not listed.
#include "win/queue.h"

#include <algorithm>
#include <deque>

namespace pm::win {

namespace {

bool HasPm(const x11::WindowData& d) {
    SharedState st;
    return UnpackState(d.pmState, st, nullptr);
}

// A program's window: one the manager marked with WM_STATE, or a pm window.
bool IsProgramWindow(const x11::WindowData& d) {
    return d.exists && (HasPm(d) || ((d.have & x11::WantForeignList) &&
                                     (d.foreignProps & x11::kForeignWmState)));
}

const x11::WindowData* Find(const WindowMap& data, Xid id) {
    auto it = data.find(id);
    return it == data.end() || !it->second.exists ? nullptr : &it->second;
}

// Where the outer corner of w lies from the outer corner of its ancestor
// frame, in X coordinates.
bool OffsetIn(const WindowMap& data, Xid w, Xid frame, int& xo, int& yo) {
    const x11::WindowData* d = Find(data, w);
    const x11::WindowData* f = Find(data, frame);
    if (!d || !f)
        return false;
    xo = d->x;
    yo = d->y;
    Xid p = d->parent;
    for (int depth = 0; p != frame; ++depth) {
        const x11::WindowData* pd = Find(data, p);
        if (!pd || depth > 16)
            return false;
        xo += pd->x + pd->border;
        yo += pd->y + pd->border;
        p = pd->parent;
    }
    xo += f->border;
    yo += f->border;
    return true;
}

} // namespace

Xid CheckWindowOf(const WindowMap& data, Xid root) {
    const x11::WindowData* r = Find(data, root);
    if (!r || !(r->have & x11::WantForeign) || !r->wmCheck)
        return 0;
    // The check window must exist and name itself.
    const x11::WindowData* w = Find(data, r->wmCheck);
    return w && (w->have & x11::WantForeign) && w->wmCheck == r->wmCheck ? r->wmCheck : 0;
}

void FindFrames(const WindowMap& data, Xid root, Xid check, x11::Connection* c, Managed& out) {
    if (!check)
        return;
    std::vector<Xid> tops;
    if (const x11::WindowData* r = Find(data, root); r && (r->have & x11::WantTree))
        tops = r->children;
    else
        for (const auto& [id, d] : data)
            if (d.exists && d.parent == root)
                tops.push_back(id);
    uint32_t base = c->ClientBase(check);
    for (Xid top : tops) {
        const x11::WindowData* d = Find(data, top);
        if (!d || IsProgramWindow(*d) || c->ClientBase(top) != base)
            continue;
        if (top == check) {
            out.unlisted.insert(top);
            continue;
        }
        // The program's window nearest to the frame's top.
        Xid client = 0;
        std::deque<Xid> queue(d->children.begin(), d->children.end());
        while (!queue.empty() && !client) {
            Xid w = queue.front();
            queue.pop_front();
            const x11::WindowData* wd = Find(data, w);
            if (!wd)
                continue;
            if (IsProgramWindow(*wd))
                client = w;
            else
                queue.insert(queue.end(), wd->children.begin(), wd->children.end());
        }
        if (client) {
            out.clientOf[top] = client;
            out.frameOf[client] = top;
        } else if (d->mapped) {
            out.childless.insert(top); // a panel or tool bar of the manager
        } else {
            out.unlisted.insert(top); // its menus and helpers, while they are not shown
        }
    }
}

void ReadFrames(x11::Connection* c, const std::vector<Xid>& candidates, Xid check, WindowMap& data,
                Managed& out) {
    if (!check)
        return;
    constexpr unsigned kAsk =
        x11::WantTree | x11::WantAttrs | x11::WantGeom | x11::WantPm | x11::WantForeignList;
    uint32_t base = c->ClientBase(check);
    // Level by level below every candidate at once, each window with the
    // frame it lies in, until each frame's program window is found.
    std::vector<std::pair<Xid, Xid>> level;
    for (Xid top : candidates)
        if (c->ClientBase(top) == base)
            level.push_back({top, top});
    std::unordered_map<Xid, Xid> found;
    std::vector<x11::Connection::Ask> asks;
    for (int depth = 0; !level.empty() && depth < 8; ++depth) {
        asks.clear();
        for (auto& [w, frame] : level) {
            x11::WindowData& d = data[w];
            d = x11::WindowData{};
            d.id = w;
            asks.push_back({&d, kAsk});
        }
        c->Query(asks);
        std::vector<std::pair<Xid, Xid>> next;
        for (auto& [w, frame] : level) {
            const x11::WindowData& d = data[w];
            if (!d.exists || found.count(frame))
                continue;
            if (IsProgramWindow(d)) {
                if (w != frame)
                    found[frame] = w;
                continue; // a program's window on the root is no frame
            }
            for (Xid ch : d.children)
                next.push_back({ch, frame});
        }
        std::erase_if(next, [&](const std::pair<Xid, Xid>& e) { return found.count(e.second); });
        level.swap(next);
    }
    asks.clear();
    for (auto& [frame, client] : found)
        if (!HasPm(data[client]))
            asks.push_back({&data[client], x11::WantForeign});
    if (!asks.empty())
        c->Query(asks);
    for (Xid top : candidates) {
        const x11::WindowData* d = Find(data, top);
        if (!d || c->ClientBase(top) != base || IsProgramWindow(*d))
            continue;
        if (auto it = found.find(top); it != found.end()) {
            out.clientOf[top] = it->second;
            out.frameOf[it->second] = top;
        } else if (top == check || !d->mapped) {
            out.unlisted.insert(top);
        } else {
            out.childless.insert(top);
        }
    }
}

bool FramesSettled(x11::Connection* c, const WindowMap& data, Xid root, Xid check,
                   const Managed& m) {
    const x11::WindowData* r = Find(data, root);
    if (!check || !r || !(r->have & x11::WantTree))
        return true;
    // The root, and the manager's root children in which no program's
    // window was found: a window the manager let go of or took in while the
    // tree was read changed the root's list (a manager makes a new frame
    // for each window it takes in), or the list of a frame it took the
    // window into again. Their own lists only: the manager's menus hold
    // hundreds of windows.
    std::vector<Xid> ids{root};
    uint32_t base = c->ClientBase(check);
    for (Xid top : r->children) {
        const x11::WindowData* d = Find(data, top);
        if (d && (d->have & x11::WantTree) && top != check && !m.clientOf.count(top) &&
            !IsProgramWindow(*d) && c->ClientBase(top) == base)
            ids.push_back(top);
    }
    std::vector<x11::WindowData> now(ids.size());
    std::vector<x11::WindowData*> batch;
    batch.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        now[i].id = ids[i];
        batch.push_back(&now[i]);
    }
    c->Query(batch, x11::WantTree);
    auto sorted = [](std::vector<Xid> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        // Gone since: its frame was taken down, which changed the root's list.
        if (!now[i].exists)
            continue;
        if (sorted(Find(data, ids[i])->children) != sorted(now[i].children))
            return false;
    }
    return true;
}

bool ReadManagedAround(x11::Connection* c, const x11::WindowData& d, WindowMap& data,
                       Managed& out) {
    Xid root = c->Root();
    SharedState st;
    bool pm = UnpackState(d.pmState, st, nullptr);
    bool inFrame =
        d.parent != root && d.parent != 0 &&
        (pm ? (st.flags & kStateTopLevel) != 0 : (d.have & x11::WantForeign) && d.wmState >= 0);
    bool frame = !pm && d.parent == root && !((d.have & x11::WantForeign) && d.wmState >= 0);
    if (!inFrame && !frame)
        return false;
    Xid check = c->WindowManagerWindow();
    if (!check)
        return false;
    if (frame) {
        if (d.id == check || c->ClientBase(d.id) != c->ClientBase(check))
            return false;
        ReadFrames(c, {d.id}, check, data, out);
        return out.clientOf.count(d.id) != 0 || out.childless.count(d.id) != 0;
    }
    // Up to the root child that holds the window.
    data[d.id] = d;
    Xid x = d.parent;
    for (int depth = 0; depth < 16; ++depth) {
        x11::WindowData p;
        p.id = x;
        if (!c->QueryOne(p, x11::WantTree | x11::WantAttrs | x11::WantGeom | x11::WantPm))
            return false;
        data[x] = p;
        if (p.parent == root) {
            if (HasPm(p) || c->ClientBase(x) != c->ClientBase(check))
                return false;
            out.clientOf[x] = d.id;
            out.frameOf[d.id] = x;
            return true;
        }
        x = p.parent;
    }
    return false;
}

void PresentManaged(const WindowMap& data, const Managed& m, Xid root, int rootHeight,
                    WinInfo& info, x11::Connection* conn) {
    if (m.childless.count(info.hwnd)) {
        // The manager's own tool bar or dock: the manager places and sizes
        // it, not the user.
        info.style &= ~FS_SIZEBORDER;
        info.managerOwn = true;
        return;
    }
    if (auto it = m.clientOf.find(info.hwnd); it != m.clientOf.end()) {
        const x11::WindowData* f = Find(data, info.hwnd);
        const x11::WindowData* cd = Find(data, it->second);
        int xo = 0, yo = 0;
        if (!f || !cd || HasPm(*cd) || !OffsetIn(data, it->second, info.hwnd, xo, yo))
            return;
        info.className = cd->wmClass;
        info.title = cd->name;
        // The program's process, as the server knows its window's client.
        info.pid = conn ? conn->ClientPid(cd->id) : 0;
        info.st.pid = info.pid;
        info.deleteProtocol = cd->deleteProtocol;
        info.client = cd->id;
        info.clientMapped = cd->mapped;
        info.gravity = cd->gravity;
        info.wmState = cd->wmState;
        info.maxVert = cd->maxVert;
        info.maxHorz = cd->maxHorz;
        info.kind = cd->kind;
        info.style = (f->mapped ? WS_VISIBLE : 0) | (cd->sizeFixed ? 0 : FS_SIZEBORDER) |
                     (cd->wmState == 3 ? WS_MINIMIZED : 0) |
                     (cd->maxVert && cd->maxHorz ? WS_MAXIMIZED : 0);
        // The frame's whole rectangle, border included: what the user sees
        // of the program and what a move or size asks for.
        int w = f->w + 2 * f->border, h = f->h + 2 * f->border;
        info.border = 0; // its border is one of the extents
        info.cx = w;
        info.cy = h;
        info.y = info.parentHeight - (f->y + h);
        info.extLeft = xo + cd->border;
        info.extTop = yo + cd->border;
        info.extRight = w - info.extLeft - cd->w;
        info.extBottom = h - info.extTop - cd->h;
        return;
    }
    if (auto it = m.frameOf.find(info.hwnd); it != m.frameOf.end()) {
        const x11::WindowData* f = Find(data, it->second);
        const x11::WindowData* d = Find(data, info.hwnd);
        int xo = 0, yo = 0;
        if (!f || !d || !OffsetIn(data, info.hwnd, it->second, xo, yo))
            return;
        if (info.pm) {
            // A pm window stands at its place on the root.
            info.parent = HWND_DESKTOP;
            info.parentHeight = rootHeight;
            info.x = f->x + xo;
            info.y = rootHeight - (f->y + yo + d->h);
            return;
        }
        int h = f->h + 2 * f->border;
        info.parent = it->second;
        info.parentHeight = h;
        info.wmClient = true;
        info.st.id = FID_CLIENT;
        info.title.clear(); // the frame holds the title, as a frame does
        info.x = xo;
        info.y = h - (yo + d->h);
        info.style &= ~FS_SIZEBORDER;
    }
    (void)root;
}

} // namespace pm::win
