// The free work area of a monitor: the monitors the server knows (RandR),
// the work area the window manager announces on the root and the strips
// that panels and docks reserve for themselves. Everything read here was
// written by another client and is checked for type, length and range.
#include "x11/xconn.h"
#include "x11/ximpl.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace pm::x11 {

namespace {

enum WorkAtom {
    NetWorkarea,
    NetCurrentDesktop,
    NetClientList,
    NetWmStrut,
    NetWmStrutPartial,
    Count
};
const char* const kWorkAtomNames[] = {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_CLIENT_LIST",
                                      "_NET_WM_STRUT", "_NET_WM_STRUT_PARTIAL"};
static_assert(std::size(kWorkAtomNames) == Count);

std::once_flag workAtomsOnce;
uint32_t workAtoms[Count];

void InternWorkAtoms(xcb_connection_t* c) {
    std::call_once(workAtomsOnce, [c] {
        xcb_intern_atom_cookie_t ck[Count];
        for (int i = 0; i < Count; ++i)
            ck[i] = xcb_intern_atom(c, 0, uint16_t(strlen(kWorkAtomNames[i])), kWorkAtomNames[i]);
        for (int i = 0; i < Count; ++i) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, ck[i], nullptr);
            workAtoms[i] = r ? r->atom : 0;
            free(r);
        }
    });
}

struct Box {
    int x1, y1, x2, y2; // x2, y2 exclusive
    bool Empty() const { return x2 <= x1 || y2 <= y1; }
    long Area() const { return Empty() ? 0 : long(x2 - x1) * long(y2 - y1); }
};

Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* c, xcb_window_t w, uint32_t atom,
                                       uint32_t count) {
    return xcb_get_property(c, 0, w, atom, XCB_ATOM_CARDINAL, 0, count);
}

// The 32-bit values of a CARDINAL property; empty for any other type or
// format, or when the window has none.
std::vector<uint32_t> TakeCardinals(xcb_connection_t* c, xcb_get_property_cookie_t ck) {
    std::vector<uint32_t> v;
    xcb_generic_error_t* err = nullptr;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, ck, &err);
    free(err);
    if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32) {
        int n = xcb_get_property_value_length(r) / 4;
        const uint32_t* p = static_cast<const uint32_t*>(xcb_get_property_value(r));
        v.assign(p, p + std::max(n, 0));
    }
    free(r);
    return v;
}

// The monitors of the screen; one of the whole screen when the server
// names none.
std::vector<Box> Monitors(xcb_connection_t* c, xcb_window_t root, const Box& screen,
                          size_t& primary) {
    std::vector<Box> out;
    primary = 0;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (ext && ext->present) {
        free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        xcb_generic_error_t* err = nullptr;
        xcb_randr_get_monitors_reply_t* r =
            xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), &err);
        free(err);
        if (r) {
            for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(r);
                 it.rem; xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* m = it.data;
                Box b =
                    Intersect({m->x, m->y, m->x + int(m->width), m->y + int(m->height)}, screen);
                if (b.Empty())
                    continue;
                if (m->primary)
                    primary = out.size();
                out.push_back(b);
            }
            free(r);
        }
    }
    if (out.empty())
        out.push_back(screen);
    return out;
}

// Takes the strips a panel reserves along the screen's edges out of the
// area, where they lie over it.
void TakeStruts(const std::vector<uint32_t>& s, const Box& screen, Box& area) {
    if (s.size() < 4)
        return;
    int W = screen.x2, H = screen.y2;
    auto clampTo = [](uint32_t v, int limit) {
        return int(std::min<uint32_t>(v, uint32_t(limit)));
    };
    int left = clampTo(s[0], W), right = clampTo(s[1], W), top = clampTo(s[2], H),
        bottom = clampTo(s[3], H);
    // Without the partial form a strip runs along the whole edge.
    int ly1 = 0, ly2 = H - 1, ry1 = 0, ry2 = H - 1, tx1 = 0, tx2 = W - 1, bx1 = 0, bx2 = W - 1;
    if (s.size() >= 12) {
        ly1 = clampTo(s[4], H - 1), ly2 = clampTo(s[5], H - 1);
        ry1 = clampTo(s[6], H - 1), ry2 = clampTo(s[7], H - 1);
        tx1 = clampTo(s[8], W - 1), tx2 = clampTo(s[9], W - 1);
        bx1 = clampTo(s[10], W - 1), bx2 = clampTo(s[11], W - 1);
    }
    Box a = area;
    if (left && !Intersect({0, ly1, left, ly2 + 1}, area).Empty())
        a.x1 = std::max(a.x1, left);
    if (right && !Intersect({W - right, ry1, W, ry2 + 1}, area).Empty())
        a.x2 = std::min(a.x2, W - right);
    if (top && !Intersect({tx1, 0, tx2 + 1, top}, area).Empty())
        a.y1 = std::max(a.y1, top);
    if (bottom && !Intersect({bx1, H - bottom, bx2 + 1, H}, area).Empty())
        a.y2 = std::min(a.y2, H - bottom);
    // A strip that would leave nothing is not believed.
    if (!a.Empty())
        area = a;
}

} // namespace

void Connection::WorkArea(int x, int y, int w, int h, int& ox, int& oy, int& ow, int& oh) {
    xcb_connection_t* c = impl_->c;
    xcb_window_t root = Root();
    Box screen{0, 0, RootWidth(), RootHeight()};
    InternWorkAtoms(c);

    // Every request of the first round before any reply.
    xcb_get_property_cookie_t workCk = AskCardinals(c, root, workAtoms[NetWorkarea], 4 * 64);
    xcb_get_property_cookie_t deskCk = AskCardinals(c, root, workAtoms[NetCurrentDesktop], 1);
    xcb_get_property_cookie_t listCk =
        xcb_get_property(c, 0, root, workAtoms[NetClientList], XCB_ATOM_WINDOW, 0, 1 << 16);
    xcb_query_tree_cookie_t treeCk = xcb_query_tree(c, root);

    size_t primary = 0;
    std::vector<Box> monitors = Monitors(c, root, screen, primary);
    // The monitor under the window's centre (the smallest, where monitors
    // overlap), else the one that shows most of it.
    Box win{x, y, x + std::max(w, 1), y + std::max(h, 1)};
    int cxw = (win.x1 + win.x2) / 2, cyw = (win.y1 + win.y2) / 2;
    size_t best = primary;
    long bestArea = 0;
    bool centred = w <= 0 || h <= 0; // no window: the primary monitor
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Box& m = monitors[i];
        if (w > 0 && h > 0 && cxw >= m.x1 && cxw < m.x2 && cyw >= m.y1 && cyw < m.y2 &&
            (!centred || m.Area() < monitors[best].Area())) {
            centred = true;
            best = i;
        }
    }
    for (size_t i = 0; !centred && i < monitors.size(); ++i) {
        long a = Intersect(monitors[i], win).Area();
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    Box area = monitors[best];

    std::vector<uint32_t> work = TakeCardinals(c, workCk);
    std::vector<uint32_t> desk = TakeCardinals(c, deskCk);
    size_t d = desk.empty() ? 0 : desk[0];
    if (d * 4 + 4 > work.size())
        d = 0;
    if (work.size() >= d * 4 + 4) {
        const uint32_t* r = &work[d * 4];
        if (r[0] < uint32_t(screen.x2) && r[1] < uint32_t(screen.y2) && r[2] && r[3]) {
            Box announced{int(r[0]), int(r[1]),
                          int(std::min<uint64_t>(uint64_t(r[0]) + r[2], screen.x2)),
                          int(std::min<uint64_t>(uint64_t(r[1]) + r[3], screen.y2))};
            Box on = Intersect(area, announced);
            if (!on.Empty())
                area = on;
        }
    }

    // The windows that may reserve strips: the managed clients and the
    // root's own children (docks that no manager looks after).
    std::set<xcb_window_t> candidates;
    {
        xcb_generic_error_t* err = nullptr;
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, listCk, &err);
        free(err);
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
            int n = xcb_get_property_value_length(r) / 4;
            const xcb_window_t* p = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            candidates.insert(p, p + std::max(n, 0));
        }
        free(r);
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, treeCk, nullptr);
        if (t) {
            xcb_window_t* ch = xcb_query_tree_children(t);
            candidates.insert(ch, ch + xcb_query_tree_children_length(t));
            free(t);
        }
    }
    std::vector<xcb_window_t> ids(candidates.begin(), candidates.end());
    std::vector<xcb_get_property_cookie_t> partial(ids.size()), plain(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        partial[i] = AskCardinals(c, ids[i], workAtoms[NetWmStrutPartial], 12);
        plain[i] = AskCardinals(c, ids[i], workAtoms[NetWmStrut], 4);
    }
    std::vector<std::pair<xcb_window_t, std::vector<uint32_t>>> struts;
    for (size_t i = 0; i < ids.size(); ++i) {
        std::vector<uint32_t> p = TakeCardinals(c, partial[i]);
        std::vector<uint32_t> q = TakeCardinals(c, plain[i]);
        if (p.size() >= 12)
            struts.push_back({ids[i], std::move(p)});
        else if (q.size() >= 4)
            struts.push_back({ids[i], std::move(q)});
    }
    // Only a panel that is shown reserves its strip.
    std::vector<xcb_get_window_attributes_cookie_t> attrs(struts.size());
    for (size_t i = 0; i < struts.size(); ++i)
        attrs[i] = xcb_get_window_attributes(c, struts[i].first);
    for (size_t i = 0; i < struts.size(); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, attrs[i], nullptr);
        bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (shown)
            TakeStruts(struts[i].second, screen, area);
    }

    ox = area.x1;
    oy = area.y1;
    ow = area.x2 - area.x1;
    oh = area.y2 - area.y1;
}

} // namespace pm::x11
