// The focus window and the active window. The X input focus is the focus
// of the desktop; the active window is a root property, so every process
// sees the same one.
#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "win/input.h"

#include <algorithm>
#include <cstring>

namespace pm::win {

namespace {

pm::Mutex focusMutex;
HWND localFocus = 0; // this process's focus when X cannot hold it (hidden windows)
// Under a manager: the X focus that WinSetFocus left alone for localFocus.
pm::x11::Xid focusLeftAlone = 0;

// A frame of this process that has just come to the focus under a manager.
// While a manager settles a new frame it may still put the focus on the
// root after the frame had it (fluxbox does, late, when it is loaded; it
// also answers a focus that left its client for nowhere with a revert of
// its own): that revert is undone, at most kTakeBacks times and only within
// kSettle of the focus coming, so that pm never fights a manager or a
// client that means it. Asking the manager again for a frame it has just
// taken in is one of those times.
constexpr auto kSettle = std::chrono::seconds(2);
constexpr int kTakeBacks = 3;
struct Settling {
    HWND frame = 0;
    Clock::time_point since{};
    int takenBack = 0;
};
Settling settling PM_GUARDED_BY(focusMutex);

bool Exists(HWND hwnd, WinInfo* out = nullptr) {
    WinInfo info;
    bool ok = hwnd && GetInfo(hwnd, info, InfoBasic);
    if (out)
        *out = info;
    return ok;
}

// What pm last reported to its windows, on the root so that every process
// agrees: the active window, then the focus window, then a pm frame that
// lost the focus to nowhere under a manager and is no longer active,
// although the manager may still name it.
struct Reported {
    HWND active = 0, focus = 0, dropped = 0;
};

Reported ReadReported(x11::Connection& c) {
    std::string v;
    Reported r;
    uint32_t h[3] = {0, 0, 0};
    if (c.GetProperty(c.Root(), x11::Atom::PmActiveWindow, x11::Atom::Cardinal, 32, v))
        memcpy(h, v.data(), std::min(v.size() / 4 * 4, sizeof h));
    r.active = HWND(h[0]);
    r.focus = HWND(h[1]);
    r.dropped = HWND(h[2]);
    return r;
}

void WriteReported(x11::Connection& c, const Reported& r) {
    uint32_t v[3] = {r.active, r.focus, r.dropped};
    c.SetProperty(c.Root(), x11::Atom::PmActiveWindow, x11::Atom::Cardinal, 32, v, 3);
}

HWND ReadActive(x11::Connection& c) {
    std::string v;
    uint32_t h = 0;
    // The manager's property: one WINDOW.
    if (c.WindowManagerRunning() &&
        c.GetProperty(c.Root(), x11::Atom::NetActiveWindow, x11::Atom::WindowType, 32, v) &&
        v.size() >= 4) {
        memcpy(&h, v.data(), 4);
        WinInfo info;
        if (h && GetInfo(HWND(h), info, InfoBasic)) {
            if (info.wmClient)
                return info.parent; // a program's window: its frame
            if (!info.pm)
                return HWND(h);
            // A pm frame that lost the focus to nowhere is not active,
            // whatever the manager still says.
            Reported r = ReadReported(c);
            return HWND(h) == r.dropped ? r.active : HWND(h);
        }
        if (h)
            return HWND(h);
    }
    return ReadReported(c).active;
}

void WriteActive(HWND hwnd) {
    x11::Lease c;
    if (!c)
        return;
    Reported r = ReadReported(*c.get());
    r.active = hwnd;
    r.dropped = 0;
    WriteReported(*c.get(), r);
    c->Flush();
}

bool IsDescendantOrSelf(HWND hwnd, HWND ancestor) {
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        if (hwnd == ancestor)
            return true;
        HWND p = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        if (!p || p == HWND_DESKTOP || p == HWND_OBJECT)
            return false;
        hwnd = p;
    }
    return false;
}

// The focus came to a frame of this process under a manager (an X focus
// event on the frame itself, from outside it). A new frame, or one that
// the focus had left for another window, settles anew.
void NoteArrival(const x11::Event& e) {
    if (e.kind != x11::Event::FocusIn || e.state != x11::FocusModeNormal ||
        e.detail == x11::FocusDetailInferior || e.detail >= x11::FocusDetailPointer)
        return;
    std::shared_ptr<Window> w = FindLocal(HWND(e.window));
    if (!w || !w->managed || w->parent != HWND_DESKTOP)
        return;
    pm::MutexLock g(focusMutex);
    if (settling.frame != w->hwnd)
        settling = {w->hwnd, Clock::now(), 0};
}

// pm asked the manager to activate a frame of this process: it settles anew.
void StartSettling(HWND frame) {
    pm::MutexLock g(focusMutex);
    settling = {frame, Clock::now(), 0};
}

// The X focus is on cur (0: nowhere): a focus on another window ends the
// settling of a frame it is not in.
void NoteFocusElsewhere(HWND cur) {
    HWND frame;
    {
        pm::MutexLock g(focusMutex);
        frame = settling.frame;
    }
    if (!cur || !frame || IsDescendantOrSelf(cur, frame))
        return;
    pm::MutexLock g(focusMutex);
    if (settling.frame == frame)
        settling.frame = 0;
}

// pm asks the manager again to activate frame, which pm holds active: the
// answer may bring the focus back after a revert that pm has not seen yet
// (its events lag behind the server under load), so the ask counts as one
// give-back of the frame's arrival; none is made once they are spent. A
// frame not settling yet settles anew.
bool AskAgain(HWND frame) {
    pm::MutexLock g(focusMutex);
    if (settling.frame != frame)
        settling = {frame, Clock::now(), 0};
    if (settling.takenBack >= kTakeBacks)
        return false;
    ++settling.takenBack;
    settling.since = Clock::now();
    return true;
}

// Whether the focus that went nowhere from focus in frame (a shown frame of
// this process under a manager) goes back there: the manager is still
// settling the frame, and pm has not given it back too often.
bool TakeBack(HWND frame, HWND focus) {
    if (!focus || !FindLocal(frame) || !FindLocal(focus) || !IsDescendantOrSelf(focus, frame) ||
        !WinIsWindowVisible(focus))
        return false;
    pm::MutexLock g(focusMutex);
    if (settling.frame != frame || Clock::now() - settling.since > kSettle ||
        settling.takenBack >= kTakeBacks)
        return false;
    ++settling.takenBack;
    return true;
}

// Whether active is a shown pm frame under a manager, so that the focus
// leaving it for nowhere is a focus pm takes back or a deactivation.
bool LostToNowhere(x11::Connection* c, HWND active) {
    WinInfo info;
    if (!active || !c->WindowManagerRunning() || !Exists(active, &info) || !info.pm ||
        !(info.st.flags & kStateTopLevel) || !(info.st.flags & kStateFrame) ||
        !(info.style & WS_VISIBLE))
        return false;
    // Shown in X as well: a frame the manager has iconified or withdrawn
    // lost the focus with its window.
    x11::WindowData d;
    d.id = Xid(active);
    return c->QueryOne(d, x11::WantAttrs) && d.viewable;
}

// Makes top the active window; the focus follows when giveFocus is set.
void Activate(HWND top, bool giveFocus) {
    HWND old = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    WinInfo info;
    if (!Exists(top, &info))
        return;
    if (old != top) {
        if (KeptBelowModal(top, DisplaySystemModal()))
            return;
        WriteActive(top);
        if (old && Exists(old))
            SendTo(old, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(top));
        {
            x11::Lease c;
            if (c) {
                bool wm = c->WindowManagerRunning();
                // A shown pm frame under a manager is activated (raised and
                // focused) by the manager: asked by the application itself
                // (source 1) for its own, as a pager would (2) for another's.
                bool managedPm = info.pm && (info.st.flags & kStateTopLevel) &&
                                 (info.st.flags & kStateFrame) && (info.style & WS_VISIBLE);
                if (wm && managedPm) {
                    if (info.local)
                        StartSettling(top);
                    AllowManagerFocus(c.get(), top, info);
                    uint32_t data[5] = {info.local ? 1u : 2u, c->LastEventTime(), Xid(old), 0, 0};
                    c->SendWmMessage(top, x11::Atom::NetActiveWindow, data);
                } else if (!info.pm && wm) {
                    uint32_t data[5] = {2, 0, 0, 0, 0};
                    c->SendWmMessage(info.client ? info.client : Xid(top),
                                     x11::Atom::NetActiveWindow, data);
                } else {
                    c->Configure(top, false, 0, 0, false, 0, 0, true, 0, x11::Stack::Above);
                    if (!info.pm && info.viewable)
                        c->SetInputFocus(top);
                }
                c->Sync();
            }
        }
        SnapshotForget(top);
        if (info.pm)
            SendTo(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(old));
    }
    if (!giveFocus || !info.pm)
        return;
    HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
    if (f && IsDescendantOrSelf(f, top)) {
        // A focus given while the window was hidden: X takes it now.
        x11::Lease c;
        if (c && WinIsWindowVisible(f) && c->InputFocus() != Xid(f)) {
            c->SetInputFocus(f);
            c->Sync();
        }
        return;
    }
    HWND saved = (info.st.flags & kStateFrame) ? HWND(info.st.focusSave) : 0;
    WinSetFocus(HWND_DESKTOP,
                saved && Exists(saved) && IsDescendantOrSelf(saved, top) ? saved : top);
}

// X's focus is on a frame of this process that a window manager manages.
bool ManagerFocusedFrame(HWND hwnd) {
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || !w->managed || w->parent != HWND_DESKTOP)
        return false;
    x11::Lease c;
    return c && c->WindowManagerRunning();
}

} // namespace

// A shown child of the desktop that hwnd owns, or 0.
static HWND ShownOwnedTopLevel(HWND hwnd) {
    HWND found = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (!found && WinQueryWindow(h, QW_OWNER, FALSE) == hwnd && WinIsWindowVisible(h))
            found = h;
    }
    WinEndEnumWindows(e);
    return found;
}

HWND TopLevelOf(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        HWND p = WinQueryWindow(hwnd, QW_PARENT, FALSE);
        if (!p || p == HWND_DESKTOP || p == HWND_OBJECT)
            return hwnd;
        hwnd = p;
    }
    return hwnd;
}

void FocusChanged(const x11::Event& e) {
    NoteArrival(e);
    Reported was, now;
    {
        x11::Lease c;
        if (!c)
            return;
        // Every process whose window the change touched gets here; the
        // grabbed server lets exactly one of them see the record disagree.
        c->GrabServer();
        was = ReadReported(*c.get());
        Xid f = c->InputFocus();
        HWND cur = f && f != c->Root() ? HWND(f) : 0;
        NoteFocusElsewhere(cur);
        // A focus X could not take (a hidden window) sits below the X focus.
        bool agrees = was.focus == cur || (was.focus && (cur ? IsDescendantOrSelf(was.focus, cur)
                                                             : !WinIsWindowVisible(was.focus)));
        if (!agrees) {
            now.focus = cur;
            // The focus going nowhere leaves the active window as it was,
            // except a shown pm frame under a manager: the manager's late
            // revert while it settles the frame is undone, anything else
            // leaves no window active, as X has none.
            now.active = cur ? TopLevelOf(cur) : was.active;
            if (!cur && LostToNowhere(c.get(), was.active)) {
                if (TakeBack(was.active, was.focus)) {
                    c->SetInputFocus(was.focus);
                    c->UngrabServer();
                    c->Flush();
                    return;
                }
                now.active = 0;
                now.dropped = was.active;
            }
            WriteReported(*c.get(), now);
        }
        // A window manager gives the focus to the frame it manages; pm's
        // focus is a window inside: X takes it there, where every client
        // sees it.
        bool inside = agrees && cur && was.focus != cur && ManagerFocusedFrame(cur) &&
                      WinIsWindowVisible(was.focus);
        if (inside)
            c->SetInputFocus(was.focus);
        c->UngrabServer();
        c->Flush();
        if (agrees)
            return;
    }
    {
        pm::MutexLock g(focusMutex);
        localFocus = 0;
        focusLeftAlone = 0;
    }
    WinInfo oldInfo, newInfo, oldTop, newTop;
    bool oldPm = was.focus && Exists(was.focus, &oldInfo) && oldInfo.pm;
    bool newPm = now.focus && Exists(now.focus, &newInfo) && newInfo.pm;
    bool activation = was.active != now.active;
    if (oldPm)
        SendTo(was.focus, WM_SETFOCUS, MPFROMHWND(now.focus), MPFROMSHORT(FALSE));
    if (activation && was.active && Exists(was.active, &oldTop) && oldTop.pm)
        SendTo(was.active, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(now.active));
    if (activation && now.active && Exists(now.active, &newTop) && newTop.pm)
        SendTo(now.active, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(was.active));
    if (newPm) {
        if (now.active != now.focus && (newInfo.st.flags & kStateFrame) == 0) {
            WinInfo ti;
            if (Exists(now.active, &ti) && ti.pm && (ti.st.flags & kStateFrame))
                UpdateSharedState(now.active,
                                  [h = now.focus](SharedState& st) { st.focusSave = h; });
        }
        SendTo(now.focus, WM_SETFOCUS, MPFROMHWND(was.focus), MPFROMSHORT(TRUE));
        // The manager activated a frame of this process: the focus goes
        // back to the window of it that had it last, as PM's activation
        // would have done.
        if (now.focus == now.active && ManagerFocusedFrame(now.focus)) {
            HWND saved = HWND(newInfo.st.focusSave);
            if (saved && saved != now.focus && Exists(saved) &&
                IsDescendantOrSelf(saved, now.focus) && WinIsWindowVisible(saved) &&
                WinQueryFocus(HWND_DESKTOP, FALSE) == now.focus)
                WinSetFocus(HWND_DESKTOP, saved);
        }
    }
}

void FocusWhenManaged(x11::Connection* c, HWND frame) {
    // pm holds the frame active, but asked the manager before the manager
    // had taken it in (the request went nowhere), and a manager may leave
    // the focus where it was: it is asked again, within the bound of the
    // frame's give-backs.
    if (!c->WindowManagerRunning() || ReadReported(*c).active != frame)
        return;
    Xid f = c->InputFocus();
    if (f && f != c->Root() && IsDescendantOrSelf(HWND(f), frame))
        return;
    if (!AskAgain(frame))
        return;
    uint32_t data[5] = {1, c->LastEventTime(), 0, 0, 0};
    c->SendWmMessage(frame, x11::Atom::NetActiveWindow, data);
    c->Flush();
}

void ForgetFocus(HWND hwnd) {
    pm::MutexLock g(focusMutex);
    if (localFocus == hwnd) {
        localFocus = 0;
        focusLeftAlone = 0;
    }
}

void ActivateOnClick(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (std::shared_ptr<Window> w = top ? FindLocal(top) : nullptr; w && w->inputOff) {
        WinInfo info;
        x11::Lease c;
        if (c && Exists(top, &info)) {
            AllowManagerFocus(c.get(), top, info);
            c->Flush();
        }
    }
    if (top && WinQueryActiveWindow(HWND_DESKTOP, FALSE) != top)
        Activate(top, true);
}

void ApplyActivationFlags(HWND hwnd, USHORT fs) {
    if (fs & SWP_FOCUSACTIVATE) {
        WinSetFocus(HWND_DESKTOP, hwnd);
    } else if (fs & SWP_ACTIVATE) {
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    }
    if (fs & SWP_FOCUSDEACTIVATE) {
        HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
        if (f && IsDescendantOrSelf(f, hwnd))
            WinSetFocus(HWND_DESKTOP, 0);
    }
    if (fs & (SWP_DEACTIVATE | SWP_FOCUSDEACTIVATE)) {
        HWND top = TopLevelOf(hwnd);
        if (WinQueryActiveWindow(HWND_DESKTOP, FALSE) == top) {
            WriteActive(0);
            SendTo(top, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(0));
        }
    }
}

void ApplyActivationFlagsOf(const std::vector<std::pair<HWND, USHORT>>& records) {
    // Deactivating concerns only the window that holds the focus or is
    // active: both are asked once for a run of deactivations.
    bool known = false;
    HWND focus = 0, active = 0;
    for (const auto& [hwnd, fs] : records) {
        if (!(fs & (SWP_ACTIVATE | SWP_FOCUSACTIVATE))) {
            if (!known) {
                focus = WinQueryFocus(HWND_DESKTOP, FALSE);
                active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
                known = true;
            }
            bool holdsFocus = focus && IsDescendantOrSelf(focus, hwnd);
            if (!holdsFocus && (!active || active != TopLevelOf(hwnd)))
                continue;
        }
        ApplyActivationFlags(hwnd, fs);
        known = false;
    }
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

HWND WinQueryFocus(HWND, BOOL) try {
    pm::ApiScope scope;
    Xid f;
    Xid root;
    {
        x11::Lease c;
        if (!c)
            return 0;
        f = c->InputFocus();
        root = c->Root();
    }
    HWND local;
    Xid leftAlone;
    {
        pm::MutexLock g(focusMutex);
        local = localFocus;
        leftAlone = focusLeftAlone;
    }
    // A focus X could not take (a hidden window) sits below the X focus,
    // or, under a manager, beside the X focus that WinSetFocus left alone.
    if (local && FindLocal(local) &&
        (!f || f == root || IsDescendantOrSelf(local, HWND(f)) ||
         WinQueryWindow(HWND(f), QW_OWNER, FALSE) == local || (leftAlone && f == leftAlone)))
        return local;
    if (!f || f == root)
        return 0;
    return Exists(HWND(f)) ? HWND(f) : 0;
}
PM_API_CATCH(0)

BOOL WinSetFocus(HWND, HWND hwnd) try {
    pm::ApiScope scope;
    if (hwnd == HWND_DESKTOP)
        hwnd = 0;
    WinInfo info;
    if (hwnd && !Exists(hwnd, &info)) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HWND old = WinQueryFocus(HWND_DESKTOP, FALSE);
    if (old == hwnd && hwnd)
        return TRUE;
    HWND top = hwnd ? TopLevelOf(hwnd) : 0;
    if (top && WinQueryActiveWindow(HWND_DESKTOP, FALSE) != top) {
        // A system-modal window keeps the keyboard from every other one.
        if (KeptBelowModal(top, DisplaySystemModal()))
            return FALSE;
        if (info.pm)
            Activate(top, false);
    }
    {
        pm::MutexLock g(focusMutex);
        localFocus = hwnd && FindLocal(hwnd) ? hwnd : 0;
        focusLeftAlone = 0;
    }
    {
        x11::Lease c;
        if (!c)
            return FALSE;
        // X focuses only viewable windows: the nearest one that is, else a
        // shown window at the desktop's level that it owns (the open
        // drop-down of a menu bar in a hidden frame), which hands the keys
        // on to it.
        Xid target = c->Root();
        for (HWND h = hwnd; h && h != HWND_DESKTOP && h != HWND_OBJECT;
             h = WinQueryWindow(h, QW_PARENT, FALSE)) {
            if (WinIsWindowVisible(h)) {
                target = h;
                break;
            }
        }
        if (target == c->Root() && hwnd)
            if (HWND owned = ShownOwnedTopLevel(hwnd))
                target = owned;
        // The record comes first: the focus events that follow find it
        // agreeing and report nothing twice.
        Reported r = ReadReported(*c.get());
        r.focus = hwnd;
        r.dropped = 0;
        WriteReported(*c.get(), r);
        // A focus no window can take yet (a dialog focusing its field
        // before it is shown) leaves a manager's focus alone: a focus on
        // the root makes the manager fall back to another window and
        // activate it after the dialog has come up. X takes the focus when
        // the window is shown and activated.
        if (target != c->Root() || !hwnd || !c->WindowManagerRunning()) {
            c->SetInputFocus(target);
        } else {
            Xid now = c->InputFocus();
            pm::MutexLock g(focusMutex);
            if (localFocus == hwnd)
                focusLeftAlone = now;
        }
        c->Sync();
    }
    if (top && info.pm && (info.st.flags & kStateFrame) == 0) {
        WinInfo ti;
        if (Exists(top, &ti) && ti.pm && (ti.st.flags & kStateFrame))
            UpdateSharedState(top, [hwnd](SharedState& st) { st.focusSave = hwnd; });
    }
    if (old && Exists(old))
        SendTo(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
    if (hwnd && info.pm)
        SendTo(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinSetActiveWindow(HWND, HWND hwnd) try {
    pm::ApiScope scope;
    if (!hwnd || hwnd == HWND_DESKTOP || !Exists(hwnd)) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Activate(TopLevelOf(hwnd), true);
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND WinQueryActiveWindow(HWND, BOOL) try {
    pm::ApiScope scope;
    HWND h;
    {
        x11::Lease c;
        if (!c)
            return 0;
        h = ReadActive(*c.get());
    }
    return h && Exists(h) ? h : 0;
}
PM_API_CATCH(0)
