// Keyboard and mouse events become WM_CHAR and mouse messages: keys go to
// the focus window, the mouse to the window under the pointer or the
// capture window. Raw events of the whole display go to the input hooks.
#include "win/input.h"

#include "kernel/apiscope.h"
#include "kernel/locking.h"

#include "x11/xkeys.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <unordered_map>

namespace pm::win {

namespace {

pm::Mutex stateMutex;
std::array<bool, 256> keyDown{}; // keys of this process's windows
uint8_t lastPressed = 0;         // a release of this key alone is KC_LONEKEY
struct Click {
    int button = 0;
    uint32_t time = 0;
    int rootX = 0, rootY = 0;
    HWND hwnd = 0;
};
Click lastClick;

// The hook's view: keys down on the whole display, from raw events.
std::array<bool, 256> rawDown{};

// The order in which keys and the maps of top-level windows were read from
// the server, and the place in it where each top-level window of this
// process was last mapped: a key read before a box was mapped was typed
// before the box was on the screen.
std::atomic<uint64_t> inputOrder{0};
struct Shown {
    uint64_t order;
    Queue* queue; // whose connection reported it
};
std::unordered_map<HWND, Shown>&
    shownAt PM_GUARDED_BY(stateMutex) = *new std::unordered_map<HWND, Shown>;

std::atomic<HWND> systemModal{0};

// Whether hwnd lies in modal, or in a window owned by something in it (the
// drop-down of its system menu).
bool WithinModal(HWND hwnd, HWND modal, int depth = 0) {
    for (int i = 0; hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && i < 256; ++i) {
        if (hwnd == modal)
            return true;
        HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        if (parent == HWND_DESKTOP || parent == HWND_OBJECT || !parent) {
            HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE);
            return owner && depth < 8 && WithinModal(owner, modal, depth + 1);
        }
        hwnd = parent;
    }
    return false;
}

// Input for hwnd goes nowhere: it lies outside the system-modal window, or
// in a disabled top-level window (the owner of a modal dialog). A disabled
// control itself still hears of its clicks, to refuse them.
bool InputRefused(HWND hwnd) {
    HWND modal = systemModal.load();
    if (modal && !WithinModal(hwnd, modal))
        return true;
    for (int depth = 0; hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && depth < 256;
         ++depth) {
        std::shared_ptr<Window> w = FindLocal(hwnd);
        if (!w)
            break;
        pm::MutexLock g(RegistryMutex());
        if (w->parent == HWND_DESKTOP || w->parent == HWND_OBJECT)
            return (w->st.style & WS_DISABLED) != 0;
        hwnd = w->parent;
    }
    return false;
}

ULONG PmButton(uint32_t xButton) {
    bool swap = SysValue(SV_SWAPBUTTON) != 0;
    int b = xButton == 1 ? 1 : xButton == 3 ? 2 : xButton == 2 ? 3 : 0;
    if (swap && b == 1)
        b = 2;
    else if (swap && b == 2)
        b = 1;
    return ULONG(b);
}

ULONG ButtonMsg(ULONG button, int what) { // what: 0 down, 1 up, 2 double click
    return WM_BUTTON1DOWN + (button - 1) * 3 + ULONG(what);
}

int HeightOf(const std::shared_ptr<Window>& w) {
    pm::MutexLock g(RegistryMutex());
    return w->cy;
}

// A key of one of this process's windows. Where it goes is decided when
// the program takes it from its queue (RouteKey), so that keys typed ahead
// follow a focus that the keys before them moved.
void KeyEvent(Queue* q, const x11::Event& e, HWND hwnd) {
    bool up = e.kind == x11::Event::KeyUp;
    if (TakeSwallowed(up ? x11::Event::RawKeyUp : x11::Event::RawKeyDown, e.detail, e.time))
        return;
    bool prev = false, lone = false;
    {
        pm::MutexLock g(stateMutex);
        uint8_t k = uint8_t(e.detail);
        prev = keyDown[k];
        if (up) {
            lone = lastPressed == k;
            keyDown[k] = false;
        } else {
            if (!prev)
                lastPressed = k;
            keyDown[k] = true;
        }
    }
    Posted p;
    p.key = true;
    p.input = true;
    p.order = ++inputOrder;
    p.q.hwnd = hwnd;
    p.q.msg = WM_CHAR;
    CharParams(*q->conn, uint8_t(e.detail), e.state, up, prev && !up, lone, p.q.mp1, p.q.mp2);
    p.q.time = e.time;
    p.q.ptl.x = e.rootX;
    p.q.ptl.y = q->conn->RootHeight() - 1 - e.rootY;
    PostInputToQueue(QueueByHmq(q->hmq), p);
}

// A key of a hot key grab. The grab has the keyboard, so a window of ours
// that saw a key go down does not hear it come up: it hears it from here.
void GrabbedKeyEvent(Queue* q, const x11::Event& e) {
    if (e.kind != x11::Event::KeyUp)
        return;
    {
        pm::MutexLock g(stateMutex);
        if (!keyDown[uint8_t(e.detail)])
            return;
    }
    KeyEvent(q, e, 0);
}

void MouseEvent(Queue* q, const x11::Event& e, const std::shared_ptr<Window>& w) {
    ULONG msg = WM_MOUSEMOVE;
    bool activates = false;
    if (e.kind != x11::Event::Motion) {
        bool up = e.kind == x11::Event::ButtonUp;
        if (TakeSwallowed(up ? x11::Event::RawButtonUp : x11::Event::RawButtonDown, e.detail,
                          e.time))
            return;
        ULONG b = PmButton(e.detail);
        if (!b)
            return; // wheel and extra buttons
        if (InputRefused(w->hwnd))
            return;
        msg = ButtonMsg(b, up ? 1 : 0);
        activates = !up;
        if (!up) {
            pm::MutexLock g(stateMutex);
            LONG dt = SysValue(SV_DBLCLKTIME);
            LONG cx = SysValue(SV_CXDBLCLK), cy = SysValue(SV_CYDBLCLK);
            bool dbl = lastClick.button == int(b) && lastClick.hwnd == w->hwnd &&
                       e.time - lastClick.time <= uint32_t(dt) &&
                       abs(e.rootX - lastClick.rootX) <= cx && abs(e.rootY - lastClick.rootY) <= cy;
            if (dbl) {
                msg = ButtonMsg(b, 2);
                lastClick = Click{};
            } else {
                lastClick = Click{int(b), e.time, e.rootX, e.rootY, w->hwnd};
            }
        }
    } else if (TakeSwallowed(x11::Event::RawMotion, 0, e.time)) {
        return;
    }
    int cy = HeightOf(w);
    SHORT x = SHORT(e.x), y = SHORT(cy - 1 - e.y);
    MPARAM mp1 = MPFROM2SHORT(x, y);
    MPARAM mp2 = MPFROM2SHORT(HT_NORMAL, ShiftFlags(e.state));
    if (w->destroying)
        return;
    Posted p;
    p.input = true;
    p.activates = activates;
    p.q.hwnd = w->hwnd;
    p.q.msg = msg;
    p.q.mp1 = mp1;
    p.q.mp2 = mp2;
    p.q.time = e.time;
    p.q.ptl.x = e.rootX;
    p.q.ptl.y = q->conn->RootHeight() - 1 - e.rootY;
    PostInputToQueue(w->queue, p);
}

// A top-level window of this process was mapped, unmapped or destroyed.
void NoteShown(Queue* q, const x11::Event& e) {
    if (e.kind == x11::Event::Map) {
        std::shared_ptr<Window> w = FindLocal(e.window);
        if (!w)
            return;
        {
            pm::MutexLock g(RegistryMutex());
            if (w->parent != HWND_DESKTOP)
                return;
        }
        pm::MutexLock g(stateMutex);
        shownAt[e.window] = Shown{++inputOrder, q};
        return;
    }
    pm::MutexLock g(stateMutex);
    shownAt.erase(e.window);
}

// A key typed to one top-level window goes on to the focus in another
// frame (a dialog, a message box) only when that frame was on the screen
// before the key was typed: a box must not take a key meant for the window
// before it as its answer. Menus and the windows of other processes take
// keys typed ahead as they come.
bool MayTakeKeyTypedTo(HWND focus, HWND typedTo, uint64_t order) {
    HWND top = TopLevelOf(focus);
    if (!typedTo || top == TopLevelOf(typedTo))
        return true;
    std::shared_ptr<Window> w = FindLocal(top);
    if (!w || !(StateOf(*w).flags & kStateFrame))
        return true;
    pm::MutexLock g(stateMutex);
    auto it = shownAt.find(top);
    return it != shownAt.end() && it->second.order < order;
}

// A raw event of the display as the hook sees it.
void RawEvent(Queue* q, const x11::Event& e) {
    if (!QueueHasHooks(q))
        return;
    x11::Connection& c = *q->conn;
    x11::PointerState ps;
    if (e.located) {
        // Where it happened, however late it is handled; the window is the
        // one at that point now.
        ps.rootX = e.rootX;
        ps.rootY = e.rootY;
        ps.mask = e.state;
        ps.child = c.ChildAt(e.rootX, e.rootY);
    } else {
        c.QueryPointer(ps);
    }
    int h = c.RootHeight();
    QMSG m{};
    m.time = e.time;
    m.ptl.x = ps.rootX;
    m.ptl.y = h - 1 - ps.rootY;
    uint16_t state = ps.mask & ~uint16_t(x11::ModShift | x11::ModControl | x11::Mod1);
    {
        // Shift states from the raw stream itself: the server's mask is
        // already later than the event.
        pm::MutexLock g(stateMutex);
        if (e.kind == x11::Event::RawKeyDown || e.kind == x11::Event::RawKeyUp)
            rawDown[e.detail & 0xFF] = e.kind == x11::Event::RawKeyDown;
        for (int k = 8; k < 256; ++k) {
            if (!rawDown[size_t(k)])
                continue;
            USHORT vk = x11::DescribeKey(c, uint8_t(k), 0).vk;
            if (vk == VK_SHIFT)
                state |= x11::ModShift;
            else if (vk == VK_CTRL)
                state |= x11::ModControl;
            else if (vk == VK_ALT)
                state |= x11::Mod1;
        }
    }
    switch (e.kind) {
    case x11::Event::RawKeyDown:
    case x11::Event::RawKeyUp: {
        bool up = e.kind == x11::Event::RawKeyUp;
        m.msg = WM_CHAR;
        Xid f = c.InputFocus();
        m.hwnd = f && f != c.Root() ? HWND(f) : 0;
        CharParams(c, uint8_t(e.detail), state, up, false, false, m.mp1, m.mp2);
        break;
    }
    case x11::Event::RawButtonDown:
    case x11::Event::RawButtonUp: {
        ULONG b = PmButton(e.detail);
        if (!b)
            return;
        m.msg = ButtonMsg(b, e.kind == x11::Event::RawButtonUp ? 1 : 0);
        // A button goes to the window that has the mouse captured (a menu
        // in its mode), wherever the pointer is.
        if (HWND captured = WinQueryCapture(HWND_DESKTOP, FALSE)) {
            m.hwnd = captured;
        } else {
            m.hwnd = ps.child ? HWND(ps.child) : 0;
            // Under a window manager the root's child is its frame: a pm
            // window it holds stands in its place, as in the desktop's tree.
            if (m.hwnd && c.WindowManagerRunning()) {
                std::vector<Xid> top{Xid(m.hwnd)};
                PresentPmClients(&c, top);
                m.hwnd = HWND(top[0]);
            }
        }
        m.mp1 = MPFROM2SHORT(SHORT(m.ptl.x), SHORT(m.ptl.y));
        m.mp2 = MPFROM2SHORT(HT_NORMAL, ShiftFlags(state));
        break;
    }
    case x11::Event::RawMotion:
        m.msg = WM_MOUSEMOVE;
        m.hwnd = ps.child ? HWND(ps.child) : 0;
        m.mp1 = MPFROM2SHORT(SHORT(m.ptl.x), SHORT(m.ptl.y));
        m.mp2 = MPFROM2SHORT(HT_NORMAL, ShiftFlags(state));
        break;
    default: return;
    }
    if (CallInputHooks(q, m))
        NoteSwallowed(e.kind, e.kind == x11::Event::RawMotion ? 0 : e.detail, e.time);
}

} // namespace

USHORT ShiftFlags(uint16_t state) {
    USHORT f = 0;
    if (state & x11::ModShift)
        f |= KC_SHIFT;
    if (state & x11::ModControl)
        f |= KC_CTRL;
    if (state & x11::Mod1)
        f |= KC_ALT;
    return f;
}

void CharParams(x11::Connection& c, uint8_t keycode, uint16_t state, bool up, bool prevDown,
                bool lone, MPARAM& mp1, MPARAM& mp2) {
    x11::KeyMeaning k = x11::DescribeKey(c, keycode, state);
    USHORT fs = ShiftFlags(state);
    if (k.chr)
        fs |= KC_CHAR;
    if (k.vk)
        fs |= KC_VIRTUALKEY;
    if (k.scan)
        fs |= KC_SCANCODE;
    if (up)
        fs |= KC_KEYUP;
    if (prevDown)
        fs |= KC_PREVDOWN;
    if (up && lone)
        fs |= KC_LONEKEY;
    uint16_t toggled = k.vk == VK_CAPSLOCK   ? uint16_t(x11::ModLock)
                       : k.vk == VK_NUMLOCK  ? x11::NumLockMask(c)
                       : k.vk == VK_SCRLLOCK ? x11::ScrollLockMask(c)
                                             : uint16_t(0);
    if (toggled && (state & toggled))
        fs |= KC_TOGGLE;
    mp1 = MPARAM(uintptr_t(fs) | (uintptr_t(1) << 16) | (uintptr_t(k.scan) << 24));
    mp2 = MPFROM2SHORT(k.chr, k.vk);
}

bool HandleInputEvent(Queue* q, const x11::Event& e) {
    switch (e.kind) {
    case x11::Event::KeyDown:
    case x11::Event::KeyUp:
        if (FindLocal(e.window))
            KeyEvent(q, e, e.window);
        else if (e.window == q->conn->Root())
            GrabbedKeyEvent(q, e); // the hooks had it as a raw event
        return true;
    case x11::Event::ButtonDown:
    case x11::Event::ButtonUp:
    case x11::Event::Motion:
        if (std::shared_ptr<Window> w = FindLocal(e.window))
            MouseEvent(q, e, w);
        return true;
    case x11::Event::RawKeyDown:
    case x11::Event::RawKeyUp:
    case x11::Event::RawButtonDown:
    case x11::Event::RawButtonUp:
    case x11::Event::RawMotion: RawEvent(q, e); return true;
    case x11::Event::FocusIn:
    case x11::Event::FocusOut:
        // Focus moves of keyboard grabs (hot keys) are no focus changes.
        if (e.state == x11::FocusModeNormal || e.state == x11::FocusModeWhileGrabbed)
            FocusChanged(e);
        return true;
    case x11::Event::Map:
    case x11::Event::Unmap:
    case x11::Event::Destroy:
        // Only noted: the window's own handling follows.
        NoteShown(q, e);
        return false;
    default: return false;
    }
}

bool RouteKey(Queue* q, Posted& p, KeyRoute& route) {
    QMSG& m = p.q;
    if (!route.known) {
        route.known = true;
        route.focus = WinQueryFocus(HWND_DESKTOP, FALSE);
        if (route.focus && !FindLocal(route.focus)) {
            bool pm = false;
            // A foreign window (X gives it its own keys), or one of ours
            // that went.
            if (!RouteOf(route.focus, route.pid, route.tid, pm, nullptr) || !pm ||
                route.pid == PID(getpid()))
                route.focus = 0;
        }
    }
    // Without a focus of pm the key stays with the window it came to.
    HWND target = route.focus ? route.focus : m.hwnd;
    if (route.focus && !MayTakeKeyTypedTo(route.focus, m.hwnd, p.order)) {
        // Typed before the focus's box was shown: it answers nothing there
        // and stays with the window it was typed to, if that still takes
        // input.
        target = FindLocal(m.hwnd) && !InputRefused(m.hwnd) ? m.hwnd : 0;
    }
    if (!target || (systemModal.load() && InputRefused(target)))
        return false;
    m.hwnd = target;
    std::shared_ptr<Window> w = FindLocal(target);
    if (!w) {
        // A window of another pm process has the focus now.
        RemotePost(route.pid, route.tid, target, m.msg, m.mp1, m.mp2);
        return false;
    }
    if (w->destroying)
        return false;
    if (w->queue.get() == q)
        return true;
    Posted routed;
    routed.q = m;
    routed.input = true;
    PostInputToQueue(w->queue, routed);
    return false;
}

void ForgetShown(Queue* q) {
    pm::MutexLock g(stateMutex);
    std::erase_if(shownAt, [q](const auto& s) { return s.second.queue == q; });
}

void InputTaken(const Posted& p) {
    if (p.activates && !WinQueryCapture(HWND_DESKTOP, FALSE) && FindLocal(p.q.hwnd))
        ActivateOnClick(p.q.hwnd);
}

void SetSystemModalWindow(HWND hwnd) {
    systemModal.store(hwnd);
}

HWND SystemModalWindow() {
    return systemModal.load();
}

HWND DisplaySystemModal() {
    // A box counts while it is on the screen: hidden, it is being answered
    // and its owner takes the activation back.
    if (HWND own = systemModal.load())
        return WinIsWindowVisible(own) ? own : 0;
    std::string v;
    {
        x11::Lease c;
        if (!c || !c->GetProperty(c->Root(), x11::Atom::PmSysModalWindow, v))
            return 0;
    }
    // Any client can write the mark: it counts only when it names a
    // system-modal frame of pm on the desktop that still exists.
    uint32_t id = 0;
    if (v.size() != sizeof id)
        return 0;
    memcpy(&id, v.data(), sizeof id);
    WinInfo info;
    if (!id || !GetInfo(HWND(id), info, InfoBasic) || !info.pm || info.parent != HWND_DESKTOP ||
        !(info.style & WS_VISIBLE) || !(info.st.style & FS_SYSMODAL) ||
        !(info.st.flags & kStateFrame))
        return 0;
    return HWND(id);
}

bool KeptBelowModal(HWND hwnd, HWND modal) {
    return modal && hwnd && !WithinModal(hwnd, modal);
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

SHORT WinGetKeyState(HWND, SHORT vkey) try {
    pm::ApiScope scope;
    x11::Lease c;
    if (!c)
        return 0;
    USHORT vk = USHORT(vkey);
    x11::PointerState ps;
    if (!c->QueryPointer(ps))
        return 0;
    if (vk == VK_BUTTON1 || vk == VK_BUTTON2 || vk == VK_BUTTON3) {
        bool swap = SysValue(SV_SWAPBUTTON) != 0;
        uint16_t bit = vk == VK_BUTTON3             ? x11::ModButton2
                       : (vk == VK_BUTTON1) != swap ? x11::ModButton1
                                                    : x11::ModButton3;
        return (ps.mask & bit) ? SHORT(0x8000) : SHORT(0);
    }
    SHORT r = 0;
    uint16_t toggle = vk == VK_CAPSLOCK   ? uint16_t(x11::ModLock)
                      : vk == VK_NUMLOCK  ? x11::NumLockMask(*c.get())
                      : vk == VK_SCRLLOCK ? x11::ScrollLockMask(*c.get())
                                          : uint16_t(0);
    if (toggle && (ps.mask & toggle))
        r |= 1;
    uint8_t keys[32];
    if (!c->QueryKeymap(keys))
        return r;
    for (uint8_t k : x11::KeycodesOfVk(*c.get(), vk))
        if (keys[k >> 3] & (1u << (k & 7)))
            return SHORT(r | SHORT(0x8000));
    return r;
}
PM_API_CATCH(0)

SHORT WinGetPhysKeyState(HWND, SHORT sc) try {
    pm::ApiScope scope;
    uint8_t k = x11::KeycodeOfScan(uint8_t(sc));
    if (!k)
        return 0;
    x11::Lease c;
    uint8_t keys[32];
    if (!c || !c->QueryKeymap(keys))
        return 0;
    return (keys[k >> 3] & (1u << (k & 7))) ? SHORT(0x8000) : SHORT(0);
}
PM_API_CATCH(0)
