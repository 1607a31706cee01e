// pm's own top-level windows in the tree while a window manager holds them
// in frames of its own: such a window stands on the desktop, in its
// manager's frame's place, with its place on the root.
#include "win/internal.h"

namespace pm::win {

namespace {

bool IsPmTopLevel(const x11::WindowData& d) {
    SharedState st;
    return UnpackState(d.pmState, st, nullptr) && (st.flags & kStateTopLevel) &&
           !(st.flags & kStateObject);
}

bool HasPm(const x11::WindowData& d) {
    SharedState st;
    return UnpackState(d.pmState, st, nullptr);
}

// How deep below a frame of the manager its client may lie.
constexpr int kClientDepth = 3;

} // namespace

void PresentPmClients(x11::Connection* c, std::vector<Xid>& rootKids) {
    // From the open walk's snapshot when it holds the windows; else from X,
    // one batch of requests a level.
    struct Probe {
        size_t slot; // index in rootKids
        std::vector<x11::WindowData> level;
    };
    std::vector<Probe> probes;
    std::vector<x11::WindowData> top(rootKids.size());
    std::vector<x11::WindowData*> ask;
    for (size_t i = 0; i < rootKids.size(); ++i) {
        if (const x11::WindowData* d = SnapshotFind(rootKids[i]);
            d && (d->have & x11::WantTree) && (d->have & x11::WantPm)) {
            top[i] = *d;
            continue;
        }
        top[i].id = rootKids[i];
        ask.push_back(&top[i]);
    }
    if (!ask.empty())
        c->Query(ask, x11::WantTree | x11::WantPm);
    for (size_t i = 0; i < rootKids.size(); ++i) {
        if (!top[i].exists || HasPm(top[i]) || top[i].children.empty())
            continue;
        Probe p{i, {}};
        for (Xid k : top[i].children) {
            x11::WindowData d;
            d.id = k;
            p.level.push_back(d);
        }
        probes.push_back(std::move(p));
    }
    for (int depth = 0; depth < kClientDepth && !probes.empty(); ++depth) {
        ask.clear();
        for (Probe& p : probes)
            for (x11::WindowData& d : p.level) {
                if (const x11::WindowData* s = SnapshotFind(d.id);
                    s && (s->have & x11::WantTree) && (s->have & x11::WantPm)) {
                    d = *s;
                    continue;
                }
                ask.push_back(&d);
            }
        if (!ask.empty())
            c->Query(ask, x11::WantTree | x11::WantPm);
        std::vector<Probe> next;
        for (Probe& p : probes) {
            Xid found = 0;
            std::vector<Xid> deeper;
            for (const x11::WindowData& d : p.level) {
                if (!d.exists)
                    continue;
                if (IsPmTopLevel(d)) {
                    found = d.id;
                    break;
                }
                if (!HasPm(d))
                    deeper.insert(deeper.end(), d.children.begin(), d.children.end());
            }
            if (found) {
                rootKids[p.slot] = found;
                continue;
            }
            if (deeper.empty())
                continue;
            Probe q{p.slot, {}};
            for (Xid k : deeper) {
                x11::WindowData d;
                d.id = k;
                q.level.push_back(d);
            }
            next.push_back(std::move(q));
        }
        probes.swap(next);
    }
}

bool SnapshotRootPosition(const x11::WindowData& d, int& x, int& y) {
    x = d.x;
    y = d.y;
    Xid parent = d.parent;
    for (int depth = 0; depth < 64; ++depth) {
        const x11::WindowData* p = SnapshotFind(parent);
        if (!p)
            return false;
        if (!(p->have & x11::WantGeom) || !(p->have & x11::WantTree))
            return false;
        if (p->parent == 0) // the root
            return true;
        x += p->x + p->border;
        y += p->y + p->border;
        parent = p->parent;
    }
    return false;
}

} // namespace pm::win
