// pm's own top-level windows under a window manager. Frames are managed:
// they draw their own frame controls and ask the manager for no
// decorations, their size hints follow their style, dialogs say what they
// are, and what the manager does to them (place, size) becomes pm's state.
// Every other top-level window (menus, combo lists, icon titles) is
// override-redirect and never managed. Without a manager nothing here
// changes what pm does.
#include "win/input.h"
#include "win/queue.h"

#include <algorithm>
#include <cstring>

namespace pm::win {

namespace {

// Window::dialogKind bits.
constexpr int kDialog = 1, kDialogModal = 2, kDialogBox = 4;

bool IsTop(const Window& w) {
    return w.parent == HWND_DESKTOP;
}

// The hints a managed window carries now.
x11::Connection::ManagedHints HintsOf(int dialogKind, HWND owner, ULONG style, int xcx, int xcy) {
    x11::Connection::ManagedHints h;
    // A frame without a sizing border, and an icon, cannot be sized.
    h.fixedSize = !(style & FS_SIZEBORDER) || (style & WS_MINIMIZED);
    h.cx = xcx;
    h.cy = xcy;
    // A dialog without an owner is a program's main window; a message box
    // is always a dialog.
    if ((dialogKind & kDialogBox) || (dialogKind && owner))
        h.type = x11::Atom::NetWmWindowTypeDialog;
    if (dialogKind && owner) {
        HWND top = TopLevelOf(owner);
        WinInfo oi;
        if (top && GetInfo(top, oi, InfoBasic) && oi.pm && (oi.st.flags & kStateTopLevel))
            h.transientFor = Xid(top);
    }
    h.modal = (dialogKind & kDialogModal) != 0;
    return h;
}

// Whether hwnd is a pm window whose X window a manager manages.
bool ManagedPm(const WinInfo& i) {
    return i.pm && (i.st.flags & kStateTopLevel) && (i.st.flags & kStateFrame);
}

// The menu kinds by their owner: a menu owned by a menu drops down from it.
x11::Atom MenuType(HWND owner) {
    if (owner) {
        char cls[8] = {};
        if (WinQueryClassName(owner, sizeof cls, cls) && strcmp(cls, "#4") == 0)
            return x11::Atom::NetWmWindowTypeDropdownMenu;
    }
    return x11::Atom::NetWmWindowTypePopupMenu;
}

bool SameGeometry(const Window::Geometry& a, const Window::Geometry& b) {
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

} // namespace

bool ManagedClass(const ClassInfo& cls) {
    return cls.frame;
}

void DescribeTopLevel(x11::Connection* c, Window& w) {
    if (!IsTop(w))
        return;
    w.xparent = c->Root();
    int kind, cx, cy;
    SharedState st;
    {
        pm::MutexLock g(RegistryMutex());
        kind = w.dialogKind;
        st = w.st;
        cx = std::max(w.cx, 1);
        cy = std::max(w.cy, 1);
    }
    if (w.managed) {
        c->SetManagedHints(w.hwnd, HintsOf(kind, st.owner, st.style, cx, cy));
        return;
    }
    const std::string& n = w.cls->name;
    if (n == "#4")
        c->SetWindowType(w.hwnd, MenuType(st.owner));
    else if (n == "#7" || n == "#2")
        c->SetWindowType(w.hwnd, x11::Atom::NetWmWindowTypeCombo);
    else if (n == "#32765")
        c->SetWindowType(w.hwnd, x11::Atom::NetWmWindowTypeUtility);
}

void UpdateManagedHints(const std::shared_ptr<Window>& w) {
    if (!w || !w->managed || !IsTop(*w))
        return;
    ULONG style;
    int cx, cy, kind;
    HWND owner;
    bool unmapped;
    {
        pm::MutexLock g(RegistryMutex());
        style = w->st.style;
        owner = w->st.owner;
        kind = w->dialogKind;
        cx = std::max(w->cx, 1);
        cy = std::max(w->cy, 1);
        unmapped = !w->mapped || w->mapDeferred;
    }
    x11::Lease c;
    if (!c)
        return;
    x11::Connection::ManagedHints h = HintsOf(kind, owner, style, cx, cy);
    h.withState = unmapped;
    c->SetManagedHints(w->hwnd, h);
}

void SetDialogKind(HWND hwnd, bool modal, bool box) {
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || !w->managed)
        return;
    bool mapped;
    {
        pm::MutexLock g(RegistryMutex());
        int kind = w->dialogKind | kDialog | (modal ? kDialogModal : 0) | (box ? kDialogBox : 0);
        if (w->dialogKind == kind)
            return;
        w->dialogKind = kind;
        mapped = w->mapped && !w->mapDeferred;
    }
    UpdateManagedHints(w);
    // A mapped window's state is the manager's to change.
    if (mapped) {
        x11::Lease c;
        if (c && c->WindowManagerRunning()) {
            c->ChangeWmState(w->hwnd, x11::Atom::NetWmStateModal, modal);
            c->Flush();
        }
    }
}

void PrepareManagedMap(x11::Connection* c, HWND hwnd, const WinInfo& i, int xx, int xy, int xcx,
                       int xcy, bool activate) {
    if (!ManagedPm(i))
        return;
    // Only a window on the root waits to be managed: one in a manager's
    // frame already is (a second show before the manager mapped it).
    Xid xparent = i.xparent;
    if (std::shared_ptr<Window> w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        xparent = w->xparent;
    }
    if (xparent && xparent != c->Root())
        return;
    // The manager is not to give the focus to a window PM does not
    // activate, nor to place it anew: the place is asserted again, since
    // the window kept the one its last frame had.
    // A time of 0 says "do not focus": a window that is to be active but
    // comes before this connection has seen any time (a program's first
    // window, on a loaded machine) carries none, and the manager focuses it
    // as any new window.
    uint32_t time = activate ? c->LastEventTime() : 0;
    if (activate && !time)
        c->DeleteProperty(hwnd, x11::Atom::NetWmUserTime);
    else
        c->SetUserTime(hwnd, time);
    // Not every manager heeds the time: a window that takes no input is
    // focused by none. It takes input again once it is in the manager's
    // frame (HandleManagedEvent).
    if (!activate)
        c->SetInputHint(hwnd, false);
    c->Configure(hwnd, true, xx, xy, true, std::max(xcx, 1), std::max(xcy, 1), false, 0,
                 x11::Stack::Above);
}

void SetManagedSizeHints(x11::Connection* c, HWND hwnd, const WinInfo& i, ULONG style, int xcx,
                         int xcy) {
    if (!ManagedPm(i))
        return;
    // The size hints and what goes with them; the state stays as it is.
    // Another process's frame: the hints from what its state shows (its
    // dialog kind is known only there).
    int kind = 0;
    HWND owner = i.st.owner;
    if (std::shared_ptr<Window> w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        kind = w->dialogKind;
        owner = w->st.owner;
    }
    x11::Connection::ManagedHints h = HintsOf(kind, owner, style, xcx, xcy);
    h.withState = false;
    c->SetManagedHints(hwnd, h);
}

bool HandleManagedEvent(const std::shared_ptr<Window>& w, const x11::Event& e) {
    if (!IsTop(*w) || (StateOf(*w).flags & kStateObject))
        return false;
    x11::Connection* c = w->queue ? w->queue->conn.get() : nullptr;
    if (!c)
        return false;
    Xid root = c->Root();
    if (e.kind == x11::Event::Reparent) {
        {
            pm::MutexLock g(RegistryMutex());
            w->xparent = e.detail;
            w->ownConfigures.clear();
            w->wmRequests.clear();
        }
        // Shown without activation: the window takes no input from the
        // manager until the user clicks it or pm activates it (some
        // managers focus a window they map whatever _NET_WM_USER_TIME says,
        // and ask the hint only when they do).
        if (w->managed && e.detail != root) {
            std::string hints;
            uint32_t v[2] = {0, 1}; // flags, input
            // Any client may write it: only WM_HINTS of format 32, long
            // enough.
            if (c->GetProperty(w->hwnd, x11::Atom::WmHints, x11::Atom::WmHints, 32, hints) &&
                hints.size() >= sizeof v)
                memcpy(v, hints.data(), sizeof v);
            bool off = (v[0] & 1) && v[1] == 0;
            {
                pm::MutexLock g(RegistryMutex());
                w->inputOff = off;
            }
            if (!off)
                FocusWhenManaged(c, w->hwnd);
        }
        return true;
    }
    if (e.kind != x11::Event::Configure || !w->xparent || w->xparent == root)
        return false;
    // In a manager's frame: a notice the manager sent carries the place on
    // the root; the server's own one the place in the frame.
    Window::Geometry got{e.x, e.y, e.w, e.h};
    if (!e.synthetic && !c->RootPosition(w->hwnd, got.x, got.y))
        return true;
    int rootHeight = c->RootHeight();
    {
        pm::MutexLock g(RegistryMutex());
        // What pm asked for itself was reported when it asked: a notice of
        // one of those leaves pm's state as it is. Anything else is the
        // manager's doing: pm takes it as its own.
        if (OwnNotice(w->wmRequests, got))
            return true;
        w->cx = (w->st.flags & kStateZeroCx) ? 0 : got.cx;
        w->cy = (w->st.flags & kStateZeroCy) ? 0 : got.cy;
        w->x = got.x;
        w->y = rootHeight - (got.y + ((w->st.flags & kStateZeroCy) ? 1 : got.cy));
    }
    if (void* surface = SurfaceOf(*w))
        x11::Connection::ResizeSurface(surface, got.cx, got.cy);
    PlaceChildren(c, w, got.cy);
    c->Flush();
    ReportGeometry(w);
    return true;
}

bool ChildrenKeepTop(x11::Connection* c, HWND parent) {
    std::shared_ptr<Window> p = FindLocal(parent);
    return p && p->managed && IsTop(*p) && c->WindowManagerRunning();
}

void PlaceChildren(x11::Connection* c, const std::shared_ptr<Window>& w, int xcy) {
    for (auto& ch : AllLocal()) {
        int x, y, cy;
        {
            pm::MutexLock g(RegistryMutex());
            if (ch->parent != w->hwnd || ch->destroying || !ch->keepsTop)
                continue;
            x = ch->x;
            y = ch->y;
            cy = (ch->st.flags & kStateZeroCy) ? 1 : std::max(ch->cy, 1);
            // Its notice, if the place changes at all, reports nothing new:
            // its place in pm stays. A frame moved without a new height
            // leaves it where it is, and then no notice comes.
            ExpectNotice(ch->ownConfigures, {x, xcy - (y + cy), std::max(ch->cx, 1), cy});
        }
        c->Configure(ch->hwnd, true, x, xcy - (y + cy), false, 0, 0, false, 0, x11::Stack::Above);
    }
}

bool NoteManagedRequest(Window& w, Xid root, bool geom, int xx, int xy, int xcx, int xcy) {
    if (!IsTop(w) || !w.xparent || w.xparent == root)
        return false;
    if (geom)
        ExpectNotice(w.wmRequests, {xx, xy, std::max(xcx, 1), std::max(xcy, 1)});
    return true;
}

void ExpectNotice(std::deque<Window::Geometry>& asked, const Window::Geometry& g) {
    asked.push_back(g);
    if (asked.size() > 64)
        asked.pop_front();
}

bool OwnNotice(std::deque<Window::Geometry>& asked, const Window::Geometry& g) {
    auto it = std::find_if(asked.begin(), asked.end(),
                           [&](const Window::Geometry& r) { return SameGeometry(r, g); });
    if (it == asked.end()) {
        asked.clear();
        return false;
    }
    asked.erase(asked.begin(), it + 1);
    return true;
}

bool DeferMap(const Window& w, bool wm, bool zeroSize) {
    // A frame with no size yet is not shown to the manager, which would
    // place it and keep it at 1 x 1: it is mapped once it has its size.
    return wm && zeroSize && w.managed && IsTop(w);
}

namespace {

constexpr auto kAskedFor = std::chrono::seconds(2);

struct Asked {
    int x, y, cx, cy;
    int extLeft, extRight, extTop, extBottom;
    Clock::time_point at;
};

std::mutex askedMutex;
std::unordered_map<HWND, Asked> asked;

} // namespace

void NoteAskedPlace(HWND hwnd, USHORT fs, const WinInfo& info, int x, int y, int cx, int cy) {
    std::lock_guard<std::mutex> g(askedMutex);
    // Minimized, maximized or hidden: the manager decides the rectangle.
    if (fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_HIDE)) {
        asked.erase(hwnd);
        return;
    }
    if (!(fs & (SWP_MOVE | SWP_SIZE)))
        return;
    if (asked.size() > 1024)
        asked.clear();
    asked[hwnd] = {x,           y, cx, cy, info.extLeft, info.extRight, info.extTop, info.extBottom,
                   Clock::now()};
}

void RecallAskedPlace(HWND hwnd, WinInfo& info) {
    std::lock_guard<std::mutex> g(askedMutex);
    auto it = asked.find(hwnd);
    if (it == asked.end())
        return;
    const Asked& a = it->second;
    // Also once the frame shows it: the program's window may not yet (a
    // manager with size steps never shows it exactly).
    if (Clock::now() - a.at > kAskedFor) {
        asked.erase(it);
        return;
    }
    info.x = a.x;
    info.y = a.y;
    info.cx = a.cx;
    info.cy = a.cy;
    info.extLeft = a.extLeft;
    info.extRight = a.extRight;
    info.extTop = a.extTop;
    info.extBottom = a.extBottom;
}

void StackUnderManager(x11::Connection* c, HWND hwnd, const WinInfo& i, Xid sibling,
                       x11::Stack mode) {
    Xid root = c->Root();
    // X stacks only siblings: a window on the root goes next to the
    // manager's frame that holds the sibling.
    auto holder = [&](Xid w) {
        for (int depth = 0; depth < 8; ++depth) {
            x11::WindowData d;
            d.id = w;
            if (!c->QueryOne(d, x11::WantTree))
                return Xid(0);
            if (d.parent == root)
                return w;
            w = d.parent;
        }
        return Xid(0);
    };
    Xid self = holder(hwnd);
    if (!self)
        return;
    if (self == hwnd) {
        Xid sib = sibling ? holder(sibling) : 0;
        if (sibling && !sib)
            return;
        c->Configure(hwnd, false, 0, 0, false, 0, 0, true, sib == hwnd ? 0 : sib, mode);
        return;
    }
    // In a manager's frame: the manager restacks it.
    (void)i;
    if (!sibling) {
        c->Configure(hwnd, false, 0, 0, false, 0, 0, true, 0, mode);
        return;
    }
    if (c->WmSupports(x11::Atom::NetRestackWindow)) {
        // source 1 (an application), the sibling, the stack mode
        uint32_t data[5] = {1, sibling, mode == x11::Stack::Above ? 0u : 1u, 0, 0};
        c->SendWmMessage(hwnd, x11::Atom::NetRestackWindow, data);
    }
}

bool BeginManagerDrag(HWND frame, int direction, POINTL at) {
    std::shared_ptr<Window> w = FindLocal(frame);
    if (!w || !w->managed || !IsTop(*w))
        return false;
    x11::Lease c;
    if (!c || !c->WindowManagerRunning() || !c->WmSupports(x11::Atom::NetWmMoveResize))
        return false;
    {
        pm::MutexLock g(RegistryMutex());
        if (!w->xparent || w->xparent == c->Root())
            return false;
    }
    // The manager takes the pointer: pm lets go of its own grab first.
    c->UngrabPointer();
    // x, y on the root where the button went down, the direction, button
    // 1, source 1 (an application)
    int x = int(at.x), y = c->RootHeight() - 1 - int(at.y);
    uint32_t data[5] = {uint32_t(x), uint32_t(y), uint32_t(direction), 1, 1};
    c->SendWmMessage(frame, x11::Atom::NetWmMoveResize, data);
    c->Flush();
    return true;
}

void AllowManagerFocus(x11::Connection* c, HWND hwnd, const WinInfo& i) {
    if (!ManagedPm(i))
        return;
    if (std::shared_ptr<Window> w = FindLocal(hwnd)) {
        pm::MutexLock g(RegistryMutex());
        if (!w->inputOff)
            return;
        w->inputOff = false;
    }
    c->SetInputHint(hwnd, true);
}

void FollowManagerActive(Queue* q) {
    // The manager moved the activation: the frames of this queue and their
    // icon titles show it.
    for (auto& w : AllLocal()) {
        if (w->queue.get() != q || w->destroying || !IsTop(*w))
            continue;
        if (w->managed || w->cls->name == "#32765")
            WinInvalidateRect(w->hwnd, nullptr, TRUE);
    }
}

} // namespace pm::win
