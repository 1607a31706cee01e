// Positions and states of foreign top-level windows. Under a window
// manager every change is asked of the manager for the program's window
// (configure and state requests, EWMH messages with source 2), so that the
// manager stays in charge and agrees; the frame's extents are counted, as
// pm's rectangle of such a window is the frame's. Without a manager pm
// does the manager's work itself and records the states where a manager
// would (WM_STATE, _NET_WM_STATE), so that one started later takes them on.
#include "win/queue.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace pm::win {

namespace {

constexpr uint32_t kSourcePager = 2; // EWMH source indication: a pager, as pm is here
constexpr uint32_t kIconicState = 3, kNormalState = 1;

// The position to request for the program's window so that its frame's
// outer corner lands at (fx, fy): the manager places the frame by the
// window's win_gravity (ICCCM 4.1.2.3).
void RequestPosition(const WinInfo& i, int fx, int fy, int& x, int& y) {
    if (i.gravity == 10) { // static: the window itself stays
        x = fx + i.extLeft;
        y = fy + i.extTop;
        return;
    }
    int g = i.gravity >= 1 && i.gravity <= 9 ? i.gravity : 1;
    int col = (g - 1) % 3, row = (g - 1) / 3;
    x = fx + col * (i.extLeft + i.extRight) / 2;
    y = fy + row * (i.extTop + i.extBottom) / 2;
}

void SetWmState(x11::Connection* c, Xid w, uint32_t state) {
    uint32_t v[2] = {state, 0};
    c->SetProperty(w, x11::Atom::WmState, x11::Atom::WmState, 32, v, 2);
}

void SetMaximizedState(x11::Connection* c, Xid w, bool on) {
    uint32_t v[2] = {x11::AtomValue(x11::Atom::NetWmStateMaximizedVert),
                     x11::AtomValue(x11::Atom::NetWmStateMaximizedHorz)};
    c->SetProperty(w, x11::Atom::NetWmState, x11::Atom::AtomType, 32, v, on ? 2 : 0);
}

// The frame words pm keeps on a foreign window (6 words, as a frame's).
bool ReadWords(x11::Connection* c, Xid w, int16_t words[6]) {
    std::string v;
    if (!c->GetProperty(w, x11::Atom::PmFrameWords, x11::Atom::Integer, 16, v) || v.size() != 12)
        return false;
    memcpy(words, v.data(), 12);
    return true;
}

void WriteWords(x11::Connection* c, Xid w, const int16_t words[6]) {
    c->SetProperty(w, x11::Atom::PmFrameWords, x11::Atom::Integer, 16, words, 6);
}

void SaveRestore(x11::Connection* c, Xid w, const WinInfo& i) {
    int16_t words[6] = {};
    ReadWords(c, w, words);
    words[0] = int16_t(i.x);
    words[1] = int16_t(i.y);
    words[2] = int16_t(i.cx);
    words[3] = int16_t(i.cy);
    WriteWords(c, w, words);
}

// Under a manager the restore rectangle of a maximized program's window
// is the manager's: the one it had when the manager maximized it. Restore
// words that a caller of this process writes for such a window are handed
// to the manager with the window's next positioning (HandRestoreToManager).
// Kept for each program's window: which of the four words were written
// since; and, for that next positioning alone, whether pm asked the
// manager to maximize the window or to take it out of that state (which
// the manager may not show yet) and the rectangle pm made the manager's
// restore rectangle. Those two last a moment only: pm does not watch what
// the user does through the manager meanwhile.
struct RestoreNote {
    unsigned written = 0; // bits 0..3: QWS_XRESTORE .. QWS_CYRESTORE
    bool asked = false, maximizeAsked = false;
    Clock::time_point askedAt;
    bool handed = false;
    int16_t handedRect[4] = {};
    Clock::time_point handedAt;
};
constexpr auto kRestoreNoteFor = std::chrono::seconds(2);
std::mutex restoreMutex;
std::unordered_map<Xid, RestoreNote> restoreNotes;

RestoreNote& NoteOf(Xid w) {
    if (restoreNotes.size() > 1024 && !restoreNotes.count(w))
        restoreNotes.clear();
    return restoreNotes[w];
}

void AskMaximized(x11::Connection* c, Xid w, bool on) {
    uint32_t data[5] = {on ? 1u : 0u, x11::AtomValue(x11::Atom::NetWmStateMaximizedVert),
                        x11::AtomValue(x11::Atom::NetWmStateMaximizedHorz), kSourcePager, 0};
    c->SendWmMessage(w, x11::Atom::NetWmState, data);
}

void NoteMaximizeAsked(Xid w, bool on) {
    std::lock_guard<std::mutex> g(restoreMutex);
    RestoreNote& n = NoteOf(w);
    n.asked = true;
    n.maximizeAsked = on;
    n.askedAt = Clock::now();
}

// Windows the call under way mapped again for the manager to frame, and
// the place and size asked for the ones among them that the manager has
// yet to frame: asked of the manager once it has (its frame's extents
// are known then).
thread_local std::vector<Xid> framing;
thread_local std::vector<std::pair<Xid, SWP>> placeWhenFramed;

// The last window the call under way showed again under a manager that
// focuses every window it maps (it reads no _NET_WM_USER_TIME), and the
// window the manager held active before it.
struct FocusTaken {
    Xid shown = 0;
    Xid before = 0;
};
thread_local FocusTaken focusTaken;
constexpr int kFocusBoundMs = 1000;

// Program windows that pm mapped from the root for a manager to frame:
// the handle a caller had for such a window on the desktop stays good for
// it in its frame (a show, then a move, through one handle).
std::mutex reshownMutex;
std::unordered_set<Xid> reshown;

// The state a manager gives the window when it takes it on (ICCCM 4.1.2.4:
// WM_HINTS' initial_state, 1 normal, 3 iconic); the other hints stay.
void SetInitialState(x11::Connection* c, Xid w, uint32_t state) {
    constexpr uint32_t kStateHint = 2;
    std::string hints;
    uint32_t v[9] = {};
    // Any client may write it: format 32 only, at most the 9 fields known.
    if (c->GetProperty(w, x11::Atom::WmHints, x11::Atom::WmHints, 32, hints))
        memcpy(v, hints.data(), std::min(sizeof v, hints.size() / 4 * 4));
    bool has = (v[0] & kStateHint) != 0;
    if (state != kIconicState && (!has || v[2] != kIconicState))
        return; // it comes up normal as it is
    v[0] |= kStateHint;
    v[2] = state;
    c->SetProperty(w, x11::Atom::WmHints, x11::Atom::WmHints, 32, v, 9);
}

// Shows a window that pm withdrew from the manager where it was: the
// manager honours a position the user gave (USPosition) instead of placing
// the window anew, and gives it no focus that pm did not ask for (a user
// time of 0: no focus on map). Other windows are only mapped. Iconic: the
// manager takes it on minimized.
void MapInPlace(x11::Connection* c, Xid w, bool iconic = false) {
    std::vector<uint32_t> place;
    if (c->GetCardinals(w, x11::Atom::PmPlace, x11::Atom::Cardinal, place) &&
        (place.size() == 2 || place.size() == 4 || place.size() == 6)) {
        int x = int(int32_t(place[0])), y = int(int32_t(place[1]));
        if (x > -32768 && x < 32768 && y > -32768 && y < 32768) {
            std::string hints;
            uint32_t v[18] = {};
            if (c->GetProperty(w, x11::Atom::WmNormalHints, x11::Atom::WmSizeHints, 32, hints))
                memcpy(v, hints.data(), std::min(sizeof v, hints.size()));
            v[0] |= 1; // USPosition
            v[1] = uint32_t(x);
            v[2] = uint32_t(y);
            c->SetProperty(w, x11::Atom::WmNormalHints, x11::Atom::WmSizeHints, 32, v, 18);
            // The size asked while it was hidden, before the manager takes it.
            bool size = place.size() == 6 && place[4] > 0 && place[4] < 32768 && place[5] > 0 &&
                        place[5] < 32768;
            c->Configure(w, true, x, y, size, size ? int(place[4]) : 0, size ? int(place[5]) : 0,
                         false, 0, x11::Stack::Above);
        }
        c->DeleteProperty(w, x11::Atom::PmPlace);
        uint32_t zero = 0;
        c->SetProperty(w, x11::Atom::NetWmUserTime, x11::Atom::Cardinal, 32, &zero, 1);
    }
    SetInitialState(c, w, iconic ? kIconicState : kNormalState);
    if (!iconic && c->WindowManagerRunning() && !c->WmSupports(x11::Atom::NetWmUserTime)) {
        // The manager's own property: one WINDOW.
        std::string v;
        uint32_t before = 0;
        if (c->GetProperty(c->Root(), x11::Atom::NetActiveWindow, x11::Atom::WindowType, 32, v) &&
            v.size() == 4)
            memcpy(&before, v.data(), 4);
        // Shown again in the same call, the window keeps the one active
        // before the first.
        if (!focusTaken.shown)
            focusTaken.before = before;
        focusTaken.shown = w;
    }
    c->Map(w);
    framing.push_back(w);
    std::lock_guard<std::mutex> g(reshownMutex);
    if (reshown.size() > 1024)
        reshown.clear();
    reshown.insert(w);
}

// Frames that went when pm withdrew their program's window: the handle
// stays good for that window (a hide and a show through one handle).
std::mutex withdrawnMutex;
std::unordered_map<HWND, Xid> withdrawn;

// Windows withdrawn by the call under way, whose manager has yet to let
// them go, and windows to show once it has.
thread_local std::vector<Xid> withdrawing, showing;
constexpr int kWithdrawBoundMs = 3000;

void RememberWithdrawn(HWND frame, Xid client) {
    {
        std::lock_guard<std::mutex> g(withdrawnMutex);
        if (withdrawn.size() > 1024)
            withdrawn.clear();
        withdrawn[frame] = client;
    }
    withdrawing.push_back(client);
}

// The programs' windows of the manager's frames as the server stacks the
// frames, bottom first. (The manager's own list of that order is not kept
// up to date by every manager.)
std::vector<Xid> ManagedStacking(x11::Connection* c) {
    std::vector<Xid> out;
    x11::WindowData root;
    root.id = c->Root();
    Xid check = c->WindowManagerWindow();
    if (!check || !c->QueryOne(root, x11::WantTree))
        return out;
    WindowMap data;
    Managed m;
    ReadFrames(c, root.children, check, data, m);
    for (Xid top : root.children)
        if (auto it = m.clientOf.find(top); it != m.clientOf.end() && data[top].mapped)
            out.push_back(it->second);
    return out;
}

// A window the running manager made itself (its toolbar, its menus): by the
// client that made it, as the server numbers its windows.
bool ManagersOwn(x11::Connection* c, Xid w) {
    Xid check = c->WindowManagerWindow();
    return check && c->ClientBase(w) == c->ClientBase(check);
}

void Restack(x11::Connection* c, Xid w, Xid sibling, bool below) {
    uint32_t data[5] = {kSourcePager, sibling, below ? 1u : 0u, 0, 0};
    c->SendWmMessage(w, x11::Atom::NetRestackWindow, data);
}

// Stacks a managed window at the top, at the bottom or right below a
// sibling. What managers make of the request differs: EWMH's reading (and
// fluxbox's, which always stacks right below the sibling) takes the
// sibling, so the top is reached by two moves right below (the window below
// the topmost one, then that one below the window). Openbox only raises or
// lowers; right below a sibling is then the window raised, and the sibling
// and every window above it raised again in their order.
void StackManaged(x11::Connection* c, Xid w, Xid sibling, bool top, bool bottom) {
    std::vector<Xid> stack = ManagedStacking(c);
    std::erase(stack, w);
    bool raiseOnly = c->WindowManagerName() == "Openbox";
    if (bottom) {
        Restack(c, w, raiseOnly || stack.empty() ? 0 : stack.front(), true);
        c->Configure(w, false, 0, 0, false, 0, 0, true, 0, x11::Stack::Below);
        return;
    }
    if (raiseOnly) {
        Restack(c, w, 0, false);
        if (top)
            return;
        auto at = std::find(stack.begin(), stack.end(), sibling);
        for (auto it = at; it != stack.end(); ++it)
            Restack(c, *it, 0, false);
        return;
    }
    if (!top) {
        Restack(c, w, sibling, true);
        return;
    }
    if (stack.empty()) {
        c->Configure(w, false, 0, 0, false, 0, 0, true, 0, x11::Stack::Above);
        return;
    }
    Restack(c, w, stack.back(), true);
    Restack(c, stack.back(), w, true);
}

// A manager that focuses whatever it maps gives the focus to the window
// shown again, some time after it has framed it, and later raises the
// window that it saw take the focus (fluxbox does a quarter of a second
// after), out of any stacking asked meanwhile, unless another window of
// its own takes the focus first. A show does not activate: once the
// manager has focused the window, the window it held active before is
// activated again, which keeps that raise from coming.
void GiveFocusBack() {
    FocusTaken taken = focusTaken;
    focusTaken = {};
    if (!taken.shown || !x11::WaitUntilFocused(taken.shown, kFocusBoundMs))
        return;
    // Without one active before, the focus stays; one hidden since is no
    // longer the manager's, which ignores the request.
    if (!taken.before || taken.before == taken.shown)
        return;
    x11::Lease c;
    if (!c || !c->WindowManagerRunning())
        return;
    uint32_t data[5] = {kSourcePager, 0, 0, 0, 0};
    c->SendWmMessage(taken.before, x11::Atom::NetActiveWindow, data);
    c->Sync();
}

} // namespace

void FinishWithdrawals() {
    // A hidden window is hidden for every client when the call returns: the
    // manager has taken its frame away (a show that came before would be
    // lost with it).
    for (Xid w : withdrawing)
        x11::WaitUntilOnRoot(w, kWithdrawBoundMs);
    withdrawing.clear();
    if (!showing.empty()) {
        for (Xid w : showing)
            x11::WaitUntilOnRoot(w, kWithdrawBoundMs);
        x11::Lease c;
        if (c) {
            for (Xid w : showing)
                MapInPlace(c.get(), w);
            c->Sync();
        }
        showing.clear();
    }
    // A window shown again is in its frame when the call returns, at the
    // place asked for it.
    std::vector<Xid> framed;
    framed.swap(framing);
    std::vector<std::pair<Xid, SWP>> places;
    places.swap(placeWhenFramed);
    for (Xid w : framed)
        x11::WaitUntilFramed(w, kWithdrawBoundMs);
    if (!places.empty()) {
        x11::Lease c;
        if (c) {
            for (auto& [client, swp] : places) {
                WinInfo info;
                HWND frame = PresentedWindow(HWND(client));
                if (!GetInfo(frame, info) || !info.client)
                    continue;
                swp.hwnd = frame;
                ApplyForeignTop(c.get(), swp, info, true);
            }
            c->Sync();
        }
    }
    GiveFocusBack();
}

Xid WithdrawnClient(HWND hwnd) {
    std::lock_guard<std::mutex> g(withdrawnMutex);
    auto it = withdrawn.find(hwnd);
    return it == withdrawn.end() ? 0 : it->second;
}

void ForgetWithdrawn(HWND hwnd) {
    std::lock_guard<std::mutex> g(withdrawnMutex);
    withdrawn.erase(hwnd);
}

void ApplyForeignTop(x11::Connection* c, const SWP& s, const WinInfo& i, bool wm) {
    Xid target = i.client ? i.client : Xid(i.hwnd);
    // Managed: in a frame, or marked by a manager that does not reparent
    // (a withdrawn window may keep a stale normal state).
    bool managed = wm && (i.client || i.wmState == int(kIconicState) ||
                          (i.wmState == int(kNormalState) && (i.style & WS_VISIBLE)));
    bool iconic = i.wmState == int(kIconicState);
    bool maxed = i.maxVert && i.maxHorz;
    int ph = i.parentHeight;

    // Minimized, maximized, restored.
    if ((s.fs & (SWP_MINIMIZE | SWP_MAXIMIZE)) && !iconic && !maxed)
        SaveRestore(c, target, i);
    if (s.fs & SWP_MINIMIZE) {
        if (managed) {
            uint32_t data[5] = {kIconicState, 0, 0, 0, 0};
            c->SendWmMessage(target, x11::Atom::WmChangeState, data);
        } else if (wm && !i.client && !(i.style & WS_VISIBLE) && !(s.fs & SWP_HIDE)) {
            // Withdrawn: only the manager can minimize it; it takes it on
            // as an icon. (Marked iconic on the root, it would be neither
            // the manager's nor shown.)
            MapInPlace(c, target, true);
        } else if (!iconic) {
            c->Unmap(target);
            SetWmState(c, target, kIconicState);
        }
    } else if (s.fs & (SWP_MAXIMIZE | SWP_RESTORE)) {
        bool maximize = (s.fs & SWP_MAXIMIZE) != 0;
        if (iconic) {
            c->Map(target); // a manager de-iconifies a window mapped again
            if (!managed)
                SetWmState(c, target, kNormalState);
        }
        if (managed) {
            if (maximize != maxed) {
                AskMaximized(c, target, maximize);
                NoteMaximizeAsked(target, maximize);
            }
        } else if (maximize && !maxed) {
            c->Configure(target, true, 0, 0, true, std::max(c->RootWidth() - 2 * i.border, 1),
                         std::max(c->RootHeight() - 2 * i.border, 1), false, 0, x11::Stack::Above);
            SetMaximizedState(c, target, true);
        } else if (!maximize && maxed) {
            int16_t words[6];
            if (ReadWords(c, target, words) && words[2] > 0 && words[3] > 0)
                c->Configure(target, true, words[0], ph - (words[1] + words[3]), true,
                             std::max(words[2] - 2 * i.border, 1),
                             std::max(words[3] - 2 * i.border, 1), false, 0, x11::Stack::Above);
            SetMaximizedState(c, target, false);
        }
    }

    // A withdrawn window shown again by this call: the manager frames it
    // after the call; its place and size are asked then (asked now, they
    // would be the window's own, without the frame the manager adds).
    bool framedLater = wm && !managed && !(i.style & WS_VISIBLE) && (s.fs & SWP_SHOW) &&
                       !(s.fs & SWP_HIDE) && (s.fs & (SWP_MOVE | SWP_SIZE));
    if (framedLater) {
        SWP later = s;
        later.fs = USHORT(s.fs & (SWP_MOVE | SWP_SIZE));
        placeWhenFramed.push_back({target, later});
    }

    // Place and size: the frame's outer rectangle.
    if ((s.fs & (SWP_MOVE | SWP_SIZE)) && !framedLater) {
        int cx = (s.fs & SWP_SIZE) ? std::max<int>(s.cx, 1) : i.cx;
        int cy = (s.fs & SWP_SIZE) ? std::max<int>(s.cy, 1) : i.cy;
        int x = (s.fs & SWP_MOVE) ? s.x : i.x;
        int y = (s.fs & SWP_MOVE) ? s.y : i.y;
        int fx = x, fy = ph - (y + cy);
        if (managed) {
            // The extents as the manager announces them: taken from the
            // frame's and the window's sizes they disagree while the
            // manager is changing the window's state.
            int l = i.extLeft, r = i.extRight, t = i.extTop, b = i.extBottom;
            std::vector<uint32_t> ext;
            if (c->GetCardinals(target, x11::Atom::NetFrameExtents, x11::Atom::Cardinal, ext) &&
                ext.size() == 4 && ext[0] < 4096 && ext[1] < 4096 && ext[2] < 4096 &&
                ext[3] < 4096) {
                l = int(ext[0]), r = int(ext[1]), t = int(ext[2]), b = int(ext[3]);
            }
            int w = std::max(cx - l - r, 1);
            int h = std::max(cy - t - b, 1);
            // North-west gravity: the frame's corner goes where asked.
            uint32_t flags =
                1 | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (kSourcePager << 12);
            uint32_t data[5] = {flags, uint32_t(fx), uint32_t(fy), uint32_t(w), uint32_t(h)};
            c->SendWmMessage(target, x11::Atom::NetMoveResizeWindow, data);
        } else {
            // Withdrawn by pm while hidden: it comes back in a frame as large as
            // the one it had, at the new place rather than the one it had when
            // it was hidden; the rectangle asked is the frame's.
            std::vector<uint32_t> place;
            int border = i.border; // X sizes the inside of the window's border
            if (wm && c->GetCardinals(target, x11::Atom::PmPlace, x11::Atom::Cardinal, place) &&
                place.size() >= 4 && place[2] < 4096 && place[3] < 4096) {
                WinInfo framed = i;
                framed.extLeft = int(place[2]) / 2;
                framed.extRight = int(place[2]) - framed.extLeft;
                framed.extTop = int(place[3]);
                framed.extBottom = 0;
                if (!(s.fs & SWP_SIZE)) {
                    // The size asked when it was hidden, else the one it has.
                    bool asked = place.size() == 6 && place[4] > 0 && place[4] < 32768 &&
                                 place[5] > 0 && place[5] < 32768;
                    cx = (asked ? int(place[4]) : i.cx) + int(place[2]);
                    cy = (asked ? int(place[5]) : i.cy) + int(place[3]);
                }
                fy = ph - (y + cy);
                int px, py;
                RequestPosition(framed, fx, fy, px, py);
                cx = std::max(cx - int(place[2]), 1);
                cy = std::max(cy - int(place[3]), 1);
                uint32_t now[6] = {uint32_t(px), uint32_t(py), place[2],
                                   place[3],     uint32_t(cx), uint32_t(cy)};
                c->SetProperty(target, x11::Atom::PmPlace, x11::Atom::Cardinal, 32, now, 6);
                fx = px;
                fy = py;
                border = 0; // the sizes are those of the program's window already
            }
            c->Configure(target, true, fx, fy, true, std::max(cx - 2 * border, 1),
                         std::max(cy - 2 * border, 1), false, 0, x11::Stack::Above);
        }
    }

    // Stacking: behind a sibling, or at the top or the bottom.
    bool stack = (s.fs & SWP_ZORDER) || (s.fs & SWP_ACTIVATE);
    if (stack && wm && !i.client && ManagersOwn(c, target))
        stack = false;
    if (stack) {
        Xid sibling = 0;
        bool below = false;
        if (s.fs & SWP_ZORDER) {
            if (s.hwndInsertBehind == HWND_BOTTOM) {
                below = true;
            } else if (s.hwndInsertBehind && s.hwndInsertBehind != HWND_TOP) {
                WinInfo si;
                if (GetInfo(s.hwndInsertBehind, si, InfoBasic)) {
                    sibling = si.client ? si.client : Xid(si.hwnd);
                    below = true;
                }
            }
        }
        if (managed) {
            bool top = !below, bottom = below && !sibling;
            StackManaged(c, target, sibling, top, bottom);
        } else {
            c->Configure(target, false, 0, 0, false, 0, 0, true, sibling,
                         below ? x11::Stack::Below : x11::Stack::Above);
        }
    }

    // Hidden: withdrawn from the manager (ICCCM 4.1.4), remembering where it
    // is to come back; shown: mapped again there.
    if (s.fs & SWP_HIDE) {
        if (managed && i.client) {
            // A size asked in the same call keeps the lower left corner.
            int fx = (s.fs & SWP_MOVE) ? s.x : i.x;
            int fy = ph - (((s.fs & SWP_MOVE) ? s.y : i.y) + ((s.fs & SWP_SIZE) ? s.cy : i.cy));
            int x, y;
            RequestPosition(i, fx, fy, x, y);
            // With what the frame adds across and down, for a change of place
            // or size while it is hidden, and the size it is to have then: a
            // manager may drop a size asked of a window withdrawn at once
            // (openbox does), so it is given again when the window is shown.
            int ew = i.extLeft + i.extRight, eh = i.extTop + i.extBottom;
            int w = (s.fs & SWP_SIZE) ? std::max<int>(s.cx - ew, 1) : 0;
            int h = (s.fs & SWP_SIZE) ? std::max<int>(s.cy - eh, 1) : 0;
            uint32_t place[6] = {uint32_t(x),  uint32_t(y), uint32_t(ew),
                                 uint32_t(eh), uint32_t(w), uint32_t(h)};
            c->SetProperty(target, x11::Atom::PmPlace, x11::Atom::Cardinal, 32, place, 6);
            c->Unmap(target);
            c->SendWithdrawn(target);
            RememberWithdrawn(i.hwnd, target);
        } else if (managed) {
            c->Unmap(target);
            c->SendWithdrawn(target);
        } else {
            c->Unmap(target);
        }
    } else if (s.fs & SWP_SHOW) {
        if (i.client && !iconic && !i.clientMapped)
            showing.push_back(target); // being withdrawn: shown once the manager let it go
        else if (managed || !wm || (i.style & WS_VISIBLE))
            c->Map(target);
        else
            MapInPlace(c, target);
    }

    if (managed && (s.fs & SWP_ACTIVATE)) {
        uint32_t data[5] = {kSourcePager, 0, 0, 0, 0};
        c->SendWmMessage(target, x11::Atom::NetActiveWindow, data);
    }
}

bool ShownThroughOwnHandle(HWND hwnd) {
    std::lock_guard<std::mutex> g(reshownMutex);
    return reshown.count(Xid(hwnd)) != 0;
}

void MoveIconicFirst(SWP& s, WinInfo& info) {
    // Managers move no icon (openbox does not): an iconic window is shown,
    // moved and minimized again, each step once the manager has done the
    // one before. A place it has already is not asked.
    if (!info.client || info.wmState != int(kIconicState) || !(s.fs & (SWP_MOVE | SWP_SIZE)) ||
        (s.fs & (SWP_HIDE | SWP_SHOW | SWP_RESTORE | SWP_MAXIMIZE)))
        return;
    bool moves = (s.fs & SWP_MOVE) && (s.x != info.x || s.y != info.y);
    bool sizes = (s.fs & SWP_SIZE) && (s.cx != info.cx || s.cy != info.cy);
    if (!moves && !sizes)
        return;
    Xid client = info.client;
    {
        x11::Lease c;
        if (!c)
            return;
        c->Map(client);
        c->Flush();
    }
    WinInfo shown;
    if (!x11::WaitUntilWmState(client, kNormalState, kWithdrawBoundMs) || !GetInfo(s.hwnd, shown) ||
        shown.client != client)
        return;
    {
        x11::Lease c;
        if (!c)
            return;
        SWP place = s;
        place.fs = USHORT(s.fs & (SWP_MOVE | SWP_SIZE));
        ApplyForeignTop(c.get(), place, shown, true);
        uint32_t data[5] = {kIconicState, 0, 0, 0, 0};
        c->SendWmMessage(client, x11::Atom::WmChangeState, data);
        c->Flush();
    }
    // The manager carries out the requests in their order: iconic again,
    // it has moved it.
    x11::WaitUntilWmState(client, kIconicState, kWithdrawBoundMs);
    s.fs = USHORT(s.fs & ~(SWP_MOVE | SWP_SIZE));
    GetInfo(s.hwnd, info);
}

namespace {

// The restore rectangle the caller wrote for w (all four words since pm
// last used them), taken: false when it wrote none or not all of them.
bool TakeWrittenRestore(Xid w, int16_t rect[4]) {
    {
        std::lock_guard<std::mutex> g(restoreMutex);
        auto it = restoreNotes.find(w);
        if (it == restoreNotes.end() || it->second.written != 0xF)
            return false;
        it->second.written = 0;
    }
    int16_t words[6];
    x11::Lease c;
    if (!c || !ReadWords(c.get(), w, words) || words[2] <= 0 || words[3] <= 0)
        return false;
    memcpy(rect, words, 4 * sizeof(int16_t));
    return true;
}

// Whether pm asked the manager, with the window's last positioning and a
// moment ago, to maximize w (on) or to take it out of that state; the
// note is used once.
bool TakeMaximizeAsked(Xid w, bool& on) {
    std::lock_guard<std::mutex> g(restoreMutex);
    auto it = restoreNotes.find(w);
    if (it == restoreNotes.end() || !it->second.asked)
        return false;
    RestoreNote& n = it->second;
    n.asked = false;
    on = n.maximizeAsked;
    return Clock::now() - n.askedAt <= kRestoreNoteFor;
}

void NoteHanded(Xid w, const int16_t rect[4]) {
    std::lock_guard<std::mutex> g(restoreMutex);
    RestoreNote& n = NoteOf(w);
    memcpy(n.handedRect, rect, sizeof n.handedRect);
    n.handedAt = Clock::now();
    n.handed = true;
}

// The rectangle pm made the manager's restore rectangle of w with the
// window's last positioning, a moment ago; the note is used once.
bool TakeHanded(Xid w, int16_t rect[4]) {
    std::lock_guard<std::mutex> g(restoreMutex);
    auto it = restoreNotes.find(w);
    if (it == restoreNotes.end() || !it->second.handed)
        return false;
    RestoreNote& n = it->second;
    n.handed = false;
    memcpy(rect, n.handedRect, sizeof n.handedRect);
    return Clock::now() - n.handedAt <= kRestoreNoteFor;
}

bool SameRect(const WinInfo& i, const int16_t rect[4]) {
    return i.x == rect[0] && i.y == rect[1] && i.cx == rect[2] && i.cy == rect[3];
}

// Asks the manager to place the frame of s.hwnd at rect (pm coordinates)
// and waits until it has answered; what GetInfo says then is in info.
void PlaceAndWait(x11::ManagerWatch& watch, const SWP& s, WinInfo& info, const int16_t rect[4]) {
    SWP place = s;
    place.fs = SWP_MOVE | SWP_SIZE;
    place.x = rect[0];
    place.y = rect[1];
    place.cx = rect[2];
    place.cy = rect[3];
    watch.Settle();
    {
        x11::Lease c;
        if (!c)
            return;
        ApplyForeignTop(c.get(), place, info, true);
        c->Flush();
    }
    watch.WaitPlaced(rect[0], info.parentHeight - (rect[1] + rect[3]), rect[2], rect[3],
                     kWithdrawBoundMs);
    SnapshotForget(s.hwnd);
    GetInfo(s.hwnd, info);
}

// Asks the manager to maximize the window or to take it out of that state
// and waits until it has: the state shows, and the frame has its new
// rectangle (a manager may announce the state before it changes the
// frame's extents and sizes).
bool AskMaximizedAndWait(x11::ManagerWatch& watch, Xid client, bool on) {
    watch.Settle();
    {
        x11::Lease c;
        if (!c)
            return false;
        AskMaximized(c.get(), client, on);
        c->Flush();
    }
    return watch.WaitMaximized(on, kWithdrawBoundMs) && watch.WaitConfigured(kWithdrawBoundMs);
}

} // namespace

void HandRestoreToManager(SWP& s, WinInfo& info) {
    Xid client = info.client;
    Xid target = client ? client : Xid(info.hwnd);
    // The notes of the window's last positioning are for this one alone.
    bool askedOn = false;
    bool asked = TakeMaximizeAsked(target, askedOn);
    int16_t handed[4];
    bool handedLately = TakeHanded(target, handed);
    int16_t rect[4];
    bool written = TakeWrittenRestore(target, rect);
    bool iconic = info.wmState == int(kIconicState);
    // Withdrawn (hidden by pm), iconic or about to be hidden: the manager
    // is not asked now.
    if (!written || !client || iconic || (s.fs & (SWP_HIDE | SWP_MINIMIZE)))
        return;
    bool maxed = asked ? askedOn : info.maxVert && info.maxHorz; // the manager may lag
    USHORT state = s.fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE);
    if (state == SWP_MAXIMIZE && !maxed) {
        // The manager keeps the place the window has when it maximizes it:
        // the window goes there first.
        if (!SameRect(info, rect)) {
            x11::ManagerWatch watch(client, Xid(info.hwnd));
            PlaceAndWait(watch, s, info, rect);
        }
        NoteHanded(client, rect);
    } else if (state == SWP_RESTORE && maxed) {
        // Restored to the rectangle written, not to the manager's: out of
        // that state, then placed there once the manager is done.
        x11::ManagerWatch watch(client, Xid(info.hwnd));
        if (!AskMaximizedAndWait(watch, client, false))
            return; // the restore asks again
        s.fs = USHORT(s.fs & ~SWP_RESTORE);
        SnapshotForget(s.hwnd);
        GetInfo(s.hwnd, info);
        if (!(s.fs & (SWP_MOVE | SWP_SIZE)) && !SameRect(info, rect))
            PlaceAndWait(watch, s, info, rect);
    } else if (!state && maxed && !(handedLately && memcmp(handed, rect, sizeof handed) == 0)) {
        // Maximized with another restore rectangle: out of that state, to
        // the rectangle, and maximized again, each step once the manager
        // has done the one before.
        x11::ManagerWatch watch(client, Xid(info.hwnd));
        if (!AskMaximizedAndWait(watch, client, false))
            return; // the manager did not: left as it is
        SnapshotForget(s.hwnd);
        GetInfo(s.hwnd, info);
        if (!SameRect(info, rect))
            PlaceAndWait(watch, s, info, rect);
        AskMaximizedAndWait(watch, client, true);
        SnapshotForget(s.hwnd);
        GetInfo(s.hwnd, info);
    }
}

bool ForeignFrameWord(const WinInfo& info, int index, ULONG* read, const ULONG* write) {
    if (!info.exists || info.pm || info.parent != HWND_DESKTOP)
        return false;
    if (index < QWS_XRESTORE || index > QWS_YMINIMIZE || index % 2)
        return false;
    x11::Lease c;
    if (!c)
        return false;
    Xid target = info.client ? info.client : Xid(info.hwnd);
    int16_t words[6] = {};
    bool stored = ReadWords(c.get(), target, words);
    int n = (index - QWS_XRESTORE) / 2;
    if (write) {
        if (n < 4) {
            std::lock_guard<std::mutex> g(restoreMutex);
            NoteOf(target).written |= 1u << n;
        }
        // A word that holds the value already is not written again, nor an
        // icon place of 0 on a window without words (a read gives 0).
        if (stored ? words[n] == int16_t(*write) : (n >= 4 && int16_t(*write) == 0))
            return true;
        if (!stored && n < 4) {
            words[0] = int16_t(info.x);
            words[1] = int16_t(info.y);
            words[2] = int16_t(info.cx);
            words[3] = int16_t(info.cy);
        }
        words[n] = int16_t(*write);
        WriteWords(c.get(), target, words);
        c->Sync();
        return true;
    }
    // The rectangle it comes back to: where it is while it is neither
    // minimized nor maximized, else where pm recorded it before (a manager
    // may shrink an iconified frame), or where it is when pm did not.
    bool changed = info.wmState == int(kIconicState) || (info.maxVert && info.maxHorz);
    if (n < 4 && !(changed && stored)) {
        int now[4] = {info.x, info.y, info.cx, info.cy};
        *read = USHORT(int16_t(now[n]));
    } else {
        *read = USHORT(words[n]);
    }
    return true;
}

HWND PresentedWindow(HWND hwnd) {
    WinInfo info;
    if (hwnd && GetInfo(hwnd, info, InfoBasic) && info.wmClient)
        return info.parent;
    return hwnd;
}

} // namespace pm::win
