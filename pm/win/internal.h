// Inside the window layer: local windows, classes, queues, and the view of
// any window of the desktop (own, another pm process's, or a foreign X
// client's).
#pragma once

#include "kernel/locking.h"
#include "pm/pmwin.h"
#include "win/state.h"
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

// A window of this process.
struct Window {
    HWND hwnd = 0;
    HWND parent = 0; // HWND_DESKTOP, HWND_OBJECT or a window
    std::shared_ptr<Queue> queue;
    std::shared_ptr<const ClassInfo> cls;
    PFNWP proc = nullptr;
    std::vector<uint8_t> words;
    SharedState st;
    std::string text;
    bool mapped = false;
    int x = 0, y = 0, cx = 0, cy = 0; // pm coordinates in the parent
    // What the procedure was told last, so X events do not repeat it.
    int repX = 0, repY = 0, repCx = 0, repCy = 0;
    bool repShown = false;
    // Painting.
    bool updateDisabled = false;
    bool invalid = false;
    RECTL invalidRect{}; // window coordinates, bounding box of the update region
    void* surface = nullptr;
    int pendingConfigures = 0; // own requests whose ConfigureNotify is due
    int pendingMaps = 0;       // own map and unmap requests whose event is due
    int locks = 0;
    bool destroying = false;
    // It announced WM_DELETE_WINDOW (a top-level window): the only kind a
    // close request from X reaches.
    bool takesDelete = false;
};

pm::Mutex& RegistryMutex();

// A top-level window's title for X clients: WM_NAME in Latin-1 and
// _NET_WM_NAME in UTF-8, each converted from pm's text.
void SetTitleProperties(x11::Connection& c, HWND hwnd, std::string_view text);
std::shared_ptr<Window> FindLocal(HWND hwnd);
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
};

enum InfoWant : unsigned {
    InfoBasic = 1, // class, state, style, process
    InfoGeom = 2,  // position and size
};

// Where messages for a window that is not local go: its pm process and
// thread (pm true), or a foreign client. Cached for pm windows.
bool RouteOf(HWND hwnd, PID& pid, TID& tid, bool& pm, struct WinInfo* info);
void ForgetRoute(HWND hwnd);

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

// The process's program name (for WM_CLASS).
const std::string& ProgramName();

} // namespace pm::win
