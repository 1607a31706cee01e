// Inside the window layer: local windows, classes, queues, and the view of
// any window of the desktop (own, another pm process's, or a foreign X
// client's).
#pragma once

#include "kernel/locking.h"
#include "pm/pmwin.h"
#include "win/state.h"
#include "win/windowmap.h"
#include "x11/xconn.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pm::win {

using Clock = std::chrono::steady_clock;
using x11::Xid;

struct ClassInfo {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    USHORT cbWords = 0;
    bool frame = false; // the frame words live in the shared state
};

// A registered class by name (also "#1" ... and WC_ pseudo pointers).
std::shared_ptr<const ClassInfo> FindClass(PCSZ name);
std::string ClassNameOf(PCSZ name); // "#n" for WC_ values

class Queue;

// Guards the registry of this process's windows and the fields of Window
// marked with it.
extern pm::Mutex registryMutex;
inline pm::Mutex& RegistryMutex() PM_RETURN_CAPABILITY(registryMutex) {
    return registryMutex;
}

// A window of this process. The fields marked with registryMutex are read
// and written by other threads of the process too (queries, positions,
// painting); the others are set at creation or used by the window's own
// thread only.
struct Window {
    HWND hwnd = 0;
    HWND parent = 0; // HWND_DESKTOP, HWND_OBJECT or a window
    std::shared_ptr<Queue> queue;
    std::shared_ptr<const ClassInfo> cls;
    PFNWP proc PM_GUARDED_BY(registryMutex) = nullptr;
    std::vector<uint8_t> words PM_GUARDED_BY(registryMutex);
    SharedState st PM_GUARDED_BY(registryMutex);
    std::string text PM_GUARDED_BY(registryMutex);
    bool mapped PM_GUARDED_BY(registryMutex) = false;
    // pm coordinates in the parent.
    int x PM_GUARDED_BY(registryMutex) = 0;
    int y PM_GUARDED_BY(registryMutex) = 0;
    int cx PM_GUARDED_BY(registryMutex) = 0;
    int cy PM_GUARDED_BY(registryMutex) = 0;
    // What the procedure was told last, so X events do not repeat it.
    int repX PM_GUARDED_BY(registryMutex) = 0;
    int repY PM_GUARDED_BY(registryMutex) = 0;
    int repCx PM_GUARDED_BY(registryMutex) = 0;
    int repCy PM_GUARDED_BY(registryMutex) = 0;
    bool repShown PM_GUARDED_BY(registryMutex) = false;
    // Painting: the bounding box of the update region in window
    // coordinates.
    bool updateDisabled PM_GUARDED_BY(registryMutex) = false;
    bool invalid PM_GUARDED_BY(registryMutex) = false;
    RECTL invalidRect PM_GUARDED_BY(registryMutex){};
    void* surface PM_GUARDED_BY(registryMutex) = nullptr;
    struct Geometry {
        int x, y, cx, cy; // X coordinates
    };
    // Own configure requests whose notice may still come, each by the
    // geometry it leaves in the parent (OwnNotice). A request that changes
    // nothing brings none: counted, it would hide a later change by another
    // client.
    std::deque<Geometry> ownConfigures PM_GUARDED_BY(registryMutex);
    // Own map and unmap requests whose event is due.
    int pendingMaps PM_GUARDED_BY(registryMutex) = 0;
    int locks = 0;
    bool destroying = false;
    // Top-level windows under a window manager (win/managed.cpp).
    Xid xparent = 0;      // the X parent: the root, or the manager's frame
    bool managed = false; // a frame: the manager manages it (else override-redirect)
    // Shown in pm, mapped once it has a size.
    bool mapDeferred PM_GUARDED_BY(registryMutex) = false;
    bool inputOff = false;         // shown without activation: no input hint yet
    bool activateDeferred = false; // the deferred show asked for activation
    bool keepsTop = false;         // north-west gravity (ChildrenKeepTop)
    // A dialog: modal, a message box (win/managed.cpp).
    int dialogKind PM_GUARDED_BY(registryMutex) = 0;
    std::deque<Geometry> wmRequests; // asked of the manager (on the root), not yet confirmed
    // It announced WM_DELETE_WINDOW (a top-level window): the only kind a
    // close request from X reaches.
    bool takesDelete = false;
};

// A top-level window's title for X clients: WM_NAME in Latin-1 and
// _NET_WM_NAME in UTF-8, each converted from pm's text.
void SetTitleProperties(x11::Connection& c, HWND hwnd, std::string_view text);
std::shared_ptr<Window> FindLocal(HWND hwnd);
// Copies of fields of a window, taken under the registry lock.
inline SharedState StateOf(const Window& w) PM_EXCLUDES(registryMutex) {
    pm::MutexLock g(registryMutex);
    return w.st;
}
inline void SizeOf(const Window& w, int& cx, int& cy) PM_EXCLUDES(registryMutex) {
    pm::MutexLock g(registryMutex);
    cx = w.cx;
    cy = w.cy;
}
inline void* SurfaceOf(const Window& w) PM_EXCLUDES(registryMutex) {
    pm::MutexLock g(registryMutex);
    return w.surface;
}
void AddLocal(const std::shared_ptr<Window>& w);
void RemoveLocal(HWND hwnd);
std::vector<std::shared_ptr<Window>> AllLocal();

struct WinInfo;
// What pm knows about any window at one moment.
struct WinInfo {
    bool exists = false;
    bool local = false;
    bool pm = false; // a pm window (own or another process's)
    HWND hwnd = 0;
    HWND parent = 0; // pm parent
    Xid xparent = 0; // X parent
    int parentHeight = 0;
    SharedState st;
    std::string className;
    ULONG style = 0; // with WS_VISIBLE
    bool viewable = false;
    PID pid = 0;
    TID tid = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // pm coordinates in the parent
    std::string title;                // foreign windows: the X title
    bool deleteProtocol = false;
    // Under a window manager (win/managed.cpp).
    Xid client = 0;            // a manager's frame: the program's window that it presents
    bool clientMapped = false; // and whether that window is mapped
    bool wmClient = false;     // the program's window in a manager's frame (its FID_CLIENT)
    int extLeft = 0, extRight = 0, extTop = 0, extBottom = 0; // a frame's extents
    int gravity = 1;                                          // the program window's win_gravity
    // A foreign top-level window's own X border, counted in its size (the
    // whole rectangle is what the user sees); 0 for a manager's frame,
    // whose border is one of its extents.
    int border = 0;
    int wmState = -1; // WM_STATE of the window (of the program's window for a frame)
    bool maxVert = false, maxHorz = false;          // _NET_WM_STATE, the same way
    x11::WindowKind kind = x11::WindowKind::Normal; // what a foreign program says it is
    bool managerOwn = false;                        // a window manager's own window (its tool bar)
};

enum InfoWant : unsigned {
    InfoBasic = 1, // class, state, style, process
    InfoGeom = 2,  // position and size
    // Alone: whether the window exists, and its class and pm state; the
    // rest of the info may be missing (a lean record of an enumeration).
    InfoClass = 4,
    // With the others, for a window of the open walk: the caller reads the
    // info the walk keeps (WalkInfo), and info itself may be left empty.
    InfoKeepOnly = 8,
};

// Where messages for a window that is not local go: its pm process and
// thread (pm true), or a foreign client. Cached for pm windows.
bool RouteOf(HWND hwnd, PID& pid, TID& tid, bool& pm, struct WinInfo* info);
void ForgetRoute(HWND hwnd);
// The info the open walk of this thread keeps of another client's window
// of its snapshot (built now when it has none yet); nullptr for any other
// window. It is valid until the next question about another window.
const WinInfo* WalkInfo(HWND hwnd);

// Fills info for hwnd; false when the window does not exist. Uses the local
// registry, then the snapshot of an enumeration open on this thread, then X.
bool GetInfo(HWND hwnd, WinInfo& info, unsigned want = InfoBasic | InfoGeom);
// GetInfo for several windows, the questions about windows of other
// clients sent together (a few waits for all of them); ok[i] as GetInfo's
// result.
void GetInfos(const std::vector<HWND>& hwnds, std::vector<WinInfo>& infos, std::vector<bool>& ok);

// The enumeration snapshot of this thread: the whole tree below the window
// the outermost open enumeration began at, read with pipelined requests.
const x11::WindowData* SnapshotFind(Xid id);
void SnapshotForget(Xid id); // after this thread changed the window

// Converts X data of a window into what pm reports.
void InfoFromData(const x11::WindowData& d, int parentHeight, Xid root, WinInfo& info,
                  x11::Connection* conn);

// Frames of a window manager (win/managed.cpp). A frame is a root child of
// the manager's client in which a program's window lies (one with WM_STATE,
// or a pm window). In pm's view the frame presents that window: a foreign
// program's window is the frame's FID_CLIENT child, a pm window stands in
// the frame's place; the manager's other windows are not listed.
struct Managed {
    std::unordered_map<Xid, Xid> clientOf; // a frame: the program's window in it
    std::unordered_map<Xid, Xid> frameOf;  // the program's window: its frame
    std::unordered_set<Xid> unlisted;      // the manager's windows that are not listed
    std::unordered_set<Xid> childless;     // the manager's windows listed without children
};
// The manager's check window as data shows it (root and check window
// read), 0 when none runs.
Xid CheckWindowOf(const WindowMap& data, Xid root);
// Finds the frames among the root's children in data, which holds every
// window below them (the foreign ones with their property list).
void FindFrames(const WindowMap& data, Xid root, Xid check, x11::Connection* c, Managed& out);
// Reads the trees below the candidate root children (those of the manager's
// client) until their program's windows are found, into data and out.
void ReadFrames(x11::Connection* c, const std::vector<Xid>& candidates, Xid check, WindowMap& data,
                Managed& out);
// Whether the root's children, and those of the manager's root children
// without a program's window, are still as data shows them (one batch). A manager takes a window in
// or lets it go in steps; a tree read while it does may show the window in neither place, or in
// both.
bool FramesSettled(x11::Connection* c, const WindowMap& data, Xid root, Xid check,
                   const Managed& m);
// Reads what presenting a window read alone takes: its frame and the
// windows between (a program's window or a pm window in a frame), or the
// program's window (a frame), or the manager's own window listed without
// children (its tool bar). False when it is none of those.
bool ReadManagedAround(x11::Connection* c, const x11::WindowData& d, WindowMap& data, Managed& out);
// Turns what InfoFromData made of a window into pm's view of it under the
// manager: a frame presents its program's window, that window is the
// frame's FID_CLIENT, a pm window in a frame stands at its place on the root.
void PresentManaged(const WindowMap& data, const Managed& m, Xid root, int rootHeight,
                    WinInfo& info, x11::Connection* conn);

// A change of a foreign top-level window (win/foreign.cpp): through the
// window manager when one runs (wm), else done as one would.
void ApplyForeignTop(x11::Connection* c, const SWP& s, const WinInfo& info, bool wm);
// Waits for the manager to let go of the windows ApplyForeignTop withdrew
// (outside any server grab).
void FinishWithdrawals();
// Whether pm mapped hwnd from the root for a manager to frame: a caller's
// handle for it is then the desktop's window it was, in its frame now.
bool ShownThroughOwnHandle(HWND hwnd);
// Under a manager, the move or size of s for an iconic program's window
// (info: its frame), which managers do not carry out: made before the rest
// of the call, outside any grab, and taken out of s.
void MoveIconicFirst(SWP& s, WinInfo& info);
// Under a manager, the restore rectangle that a caller of this process
// wrote into the restore words of a program's window (info: its frame) is
// made the manager's before s is carried out: a window to be maximized is
// placed there first; a maximized one to be restored is taken out of that
// state and placed there (the restore is then taken out of s); one that
// stays maximized is taken out of that state, placed and maximized again
// (not when pm made that rectangle the manager's a moment ago). Outside
// any grab; info is read anew when the window changed.
void HandRestoreToManager(SWP& s, WinInfo& info);
// Reads (read) or writes (write) a frame word of a foreign top-level
// window, of which info is what GetInfo said; false when it is none or
// index no frame word.
bool ForeignFrameWord(const WinInfo& info, int index, ULONG* read, const ULONG* write);
// The program's window of a frame that went when pm withdrew the window
// from its manager (0: none): the frame's handle stays good for it.
Xid WithdrawnClient(HWND hwnd);
void ForgetWithdrawn(HWND hwnd);
// The window pm presents for a program's window in a manager's frame (the
// frame), else hwnd itself.
HWND PresentedWindow(HWND hwnd);

// Error of the last failed call on this thread.
void SetError(ULONG code);

// Shared state writes: read, change and write back under a server grab, so
// that two processes changing different words never lose each other's.
bool UpdateSharedState(HWND hwnd, const std::function<void(SharedState&)>& change);

// Refreshes a local window's cached state from its property.
void RefreshLocalState(Window& w, x11::Connection* conn);

// Message delivery.
MRESULT CallProc(const std::shared_ptr<Window>& w, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT SendTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A send whose mp1 points at `size` bytes that the receiver may change
// (marshaled when the receiver is another process).
MRESULT SendWithRecord(HWND hwnd, ULONG msg, void* record, size_t size, MPARAM mp2);

// Geometry helpers.
int ParentHeightOf(HWND parent); // pm parent; the root's height for the desktop
Xid XidOf(HWND hwnd);            // pseudo handles to the root
HWND HwndOfX(Xid id, Xid root);  // the root to HWND_DESKTOP

// Geometry of a local window changed: tell its procedure what it has not
// been told yet (WM_SIZE, WM_MOVE, WM_SHOW).
void ReportGeometry(const std::shared_ptr<Window>& w);

// Painting: adds to the update region; the owner's queue wakes up.
void AddInvalid(const std::shared_ptr<Window>& w, const RECTL& r);
void ReleaseSurface(Window& w);

// Destroys a local window of the calling thread with its descendants.
bool DestroyLocal(const std::shared_ptr<Window>& w);

// The desktop's text serial: a counter in the runtime directory that every
// pm process maps. It is raised after a change of a window's text, the end
// of its default text answers or its destruction is complete at the server,
// and before the call that made it returns. A walk that finds it where it
// was before its snapshot was read knows the texts it read are current.
// False when there is none to read (a process without a runtime directory).
bool ReadTextSerial(uint64_t& value);
void RaiseTextSerial();
// Where the serial lies, for a walk that reads it for every window: the
// mapping stays for the process's life (nullptr: none to read).
const std::atomic<uint64_t>* TextSerialWord();

// This process's id without a system call.
PID OwnPid();

// The text of a window of another process from the open walk's snapshot,
// when that is provably its procedure's answer now: its procedure answers
// the default way, no text changed on the desktop since, and its process
// still runs.
bool SnapshotDefaultText(Xid id, std::string& text);

// True when the process has ended (also when it is a zombie).
bool ProcessEnded(PID pid);

// True for the procedures whose answer to WM_QUERYWINDOWPARAMS is the
// window's own text (WinDefWindowProc's), the same in every process.
bool AnswersTextByDefault(PFNWP proc);

// Texts of local windows and the answer to a text query.
void AnswerTextQuery(const std::string& text, WNDPARAMS* wp);
// The text a WM_SETWINDOWPARAMS carries (cut to cchText with WPM_CCHTEXT);
// false when it carries none.
bool TextOfParams(const WNDPARAMS* wp, std::string& text);
void SetLocalText(const std::shared_ptr<Window>& w, const std::string& text);
std::string LocalText(const std::shared_ptr<Window>& w);

// pm's own top-level windows under a window manager (win/managed.cpp).
// At creation: whether a top-level window of this class is managed (frames)
// or override-redirect (menus, lists, icon titles, every other window).
bool ManagedClass(const ClassInfo& cls);
// The hints of a new top-level window, before it is first mapped.
void DescribeTopLevel(x11::Connection* c, Window& w);
// The hints of a managed window again (its style, size or kind changed).
void UpdateManagedHints(const std::shared_ptr<Window>& w);
// A ConfigureNotify or ReparentNotify of a top-level window whose X parent
// is not the root: true when it was handled here.
bool HandleManagedEvent(const std::shared_ptr<Window>& w, const x11::Event& e);
// A dialog (or message box) of this process: its window type, owner and
// modality for the manager.
void SetDialogKind(HWND hwnd, bool modal, bool messageBox = false);
// Before pm maps a managed frame (of any pm process) under a manager: no
// focus unless pm activates it, and its place asserted (X coordinates).
void PrepareManagedMap(x11::Connection* c, HWND hwnd, const WinInfo& i, int xx, int xy, int xcx,
                       int xcy, bool activate);
// Before a managed frame is sized: the size hints of its style and new size.
void SetManagedSizeHints(x11::Connection* c, HWND hwnd, const WinInfo& i, ULONG style, int xcx,
                         int xcy);
// pm asked for geometry g of a window itself: a notice that reports it is
// pm's own (at most the last 64 are kept).
void ExpectNotice(std::deque<Window::Geometry>& asked, const Window::Geometry& g);
// Whether a ConfigureNotify reporting g is the echo of one of pm's own
// requests in asked: then it and the ones asked before it are done. Any
// other is another client's change (or the manager's): the ones still
// asked are forgotten, as the notices after it report the state anew.
bool OwnNotice(std::deque<Window::Geometry>& asked, const Window::Geometry& g);
// A place or size pm asks of a frame in a manager's frame (X coordinates on
// the root): kept until the manager's notice confirms it. False when the
// window is not in a manager's frame.
bool NoteManagedRequest(Window& w, Xid root, bool geom, int xx, int xy, int xcx, int xcy);
// Another process's window on the desktop under a manager: the place and
// size (pm coordinates) pm asked for last, which the manager carries out a
// little later, and the frame's extents when it was asked. A request that
// changes only the place or only the size builds on it meanwhile instead
// of on what the server shows halfway (the manager sizes its frame and the
// program's window one after the other: extents read in between are
// wrong). Recall fills info with it for a short while.
void NoteAskedPlace(HWND hwnd, USHORT fs, const WinInfo& info, int x, int y, int cx, int cy);
void RecallAskedPlace(HWND hwnd, WinInfo& info);
// Children of a managed frame under a manager keep their distance from
// the top in X (north-west gravity), since the manager sizes the frame
// later than pm places them; pm places them again for each new height.
bool ChildrenKeepTop(x11::Connection* c, HWND parent);
void PlaceChildren(x11::Connection* c, const std::shared_ptr<Window>& w, int xcy);
// Whether the map of a shown window waits until it has a size.
bool DeferMap(const Window& w, bool wm, bool zeroSize);
// Stacking under a manager: X stacks only siblings, and a window in a
// manager's frame is restacked by the manager.
void StackUnderManager(x11::Connection* c, HWND hwnd, const WinInfo& i, Xid sibling,
                       x11::Stack mode);
// Hands a mouse move (direction 8) or sizing (0-7) of a frame of this
// process to the manager, from where the button went down (desktop
// coordinates); false when there is none that does it.
bool BeginManagerDrag(HWND frame, int direction, POINTL at);
// A managed frame is clicked or activated by pm: the manager may focus it
// again (its input hint, off since it was shown without activation).
void AllowManagerFocus(x11::Connection* c, HWND hwnd, const WinInfo& i);
// The manager's active window changed: the queue's frames paint it.
void FollowManagerActive(Queue* q);
// A window manager's frames on the desktop that hold a pm top-level
// window stand for it in the list of the desktop's children (X ids,
// bottom to top).
void PresentPmClients(x11::Connection* c, std::vector<Xid>& rootKids);
// The root position of a window from the snapshot's chain of parents.
bool SnapshotRootPosition(const x11::WindowData& d, int& x, int& y);

// The process's program name (for WM_CLASS).
const std::string& ProgramName();

} // namespace pm::win
