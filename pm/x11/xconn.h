// The X boundary of pm. Everything that speaks the X protocol is behind this
// interface; callers see plain ids, rectangles in X coordinates (origin top
// left of the parent, y down) and neutral events.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pm::x11 {

using Xid = uint32_t;

enum class Atom : int {
    PmState,
    PmText,
    WmName,
    NetWmName,
    Utf8String,
    String,
    Cardinal,
    WmClass,
    WmProtocols,
    WmDeleteWindow,
    NetWmPid,
    WmNormalHints,
    WmState,
    WmChangeState,
    NetSupportingWmCheck,
    NetMoveResizeWindow,
    NetActiveWindow,
    NetCloseWindow,
    PmActiveWindow,
    PmSysColors,
    PmSysValues,
    PmSwitchList,
    PmSysModalWindow, // on the root: the system-modal window of the desktop
    PmTaskList,       // on the root: the window that shows the task list
    // What pm says to a window manager about its own windows, and reads of it.
    NetSupported,
    MotifWmHints,
    NetWmMoveResize,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    NetWmWindowTypeDialog,
    NetWmWindowTypeDropdownMenu,
    NetWmWindowTypePopupMenu,
    NetWmWindowTypeCombo,
    NetWmWindowTypeUtility,
    NetWmState,
    NetWmStateModal,
    NetWmStateSkipTaskbar,
    NetWmUserTime,
    NetFrameExtents,
    WmHints,
    WmTransientFor,
    WmSizeHints,
    Window,
    AtomType,
    NetRestackWindow,
    // The window manager's state of its clients and the requests to it.
    NetWmStateMaximizedVert,
    NetWmStateMaximizedHorz,
    NetWmStateHidden,
    Integer,
    WindowType, // the type WINDOW
    // On a foreign window: the frame words that pm keeps for it, and where
    // a window that pm withdrew from its manager is to come back (x, y of
    // its frame on the root, what the frame adds across and down, and the
    // size it is to have then, 0 for as it is).
    PmFrameWords,
    PmPlace,
    NetWmStateFullscreen,
    // The kinds of window a foreign client may say its window is.
    NetWmWindowTypeDesktop,
    NetWmWindowTypeDock,
    NetWmWindowTypeToolbar,
    NetWmWindowTypeMenu,
    NetWmWindowTypeSplash,
    NetWmWindowTypeNotification,
    NetWmWindowTypeTooltip,
    NetWmWindowTypeDnd,
    Count
};

// The numeric value of an atom (interned once per process).
uint32_t AtomValue(Atom a);

struct Event {
    enum Kind {
        None,
        Configure,
        Map,
        Unmap,
        Expose,
        Destroy,
        Property,
        Delete,
        // Device events of a window of this client (x, y in the window,
        // rootX, rootY on the root; detail: keycode or button).
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        Motion,
        // Raw events of the whole display (no window; a position only where
        // `located` says so).
        RawKeyDown,
        RawKeyUp,
        RawButtonDown,
        RawButtonUp,
        RawMotion,
        // The input focus came to or left a window of this client (state:
        // the focus mode, detail: the X detail).
        FocusIn,
        FocusOut,
        // The window was put into another parent (x, y in it; detail: the
        // new parent).
        Reparent,
        Other
    };
    Kind kind = None;
    Xid window = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int count = 0;     // Expose: how many more follow
    uint32_t atom = 0; // Property
    uint32_t detail = 0;
    uint16_t state = 0; // modifier and button mask
    uint32_t time = 0;
    int rootX = 0, rootY = 0;
    bool located = false; // raw: rootX, rootY and state are the event's own
    // Configure: sent by another client (a window manager's notice of the
    // place it gave a window: x, y are then on the root).
    bool synthetic = false;
};

// The server's pointer: where it is, the window below it, buttons and modifiers.
struct PointerState {
    int rootX = 0, rootY = 0;
    Xid child = 0;
    uint16_t mask = 0;
};

// Modifier bits of the core protocol.
enum ModMask : uint16_t {
    ModShift = 1,
    ModLock = 2,
    ModControl = 4,
    Mod1 = 8,
    Mod2 = 16,
    Mod3 = 32,
    Mod4 = 64,
    Mod5 = 128,
    ModButton1 = 256,
    ModButton2 = 512,
    ModButton3 = 1024,
};

// Modes of focus events.
enum FocusMode : uint16_t {
    FocusModeNormal = 0,
    FocusModeGrab = 1,
    FocusModeUngrab = 2,
    FocusModeWhileGrabbed = 3,
};
// Details of focus events that say where the focus came from.
enum FocusDetail : uint16_t {
    FocusDetailInferior = 2,
    FocusDetailPointer = 5, // and above: PointerRoot, None
};

// What a query collects for one window; each part is asked for with a bit.
enum Want : unsigned {
    WantTree = 1,  // parent and children
    WantAttrs = 2, // map state, override-redirect, class
    WantGeom = 4,  // position, size, border
    WantPm = 8,    // the shared state property of pm windows
    // WM_CLASS, names, size hints, protocols, WM_STATE, _NET_WM_STATE,
    // _NET_SUPPORTING_WM_CHECK and _NET_WM_WINDOW_TYPE
    WantForeign = 16,
    WantPmText = 32, // the text property of pm windows
    // Which of the WantForeign properties the window has: a later
    // WantForeign asks only for those.
    WantForeignList = 64,
    WantRootPos = 128, // the window's origin on the root (rootX, rootY)
    // WM_CLASS alone (the class part in wmClass): what a check of the class
    // needs of a foreign window, without the rest of WantForeign.
    WantClass = 256,
    // The process of the window's client (X-Resource), asked once a client
    // in the batch and kept for ClientPid.
    WantClientPid = 512,
};

// What a foreign window says it is: the first kind of its
// _NET_WM_WINDOW_TYPE that pm knows (the list is in the program's order of
// preference); Normal when it has none.
enum class WindowKind : uint8_t {
    Normal,
    Dialog,
    Utility,
    Desktop,
    Dock,
    Toolbar,
    Menu, // a torn-off menu, a drop-down, a pop-up or a combo list
    Splash,
    Notification,
    Tooltip,
    Dnd,
};

// Bits of WindowData::foreignProps.
constexpr unsigned kForeignWmState = 1u << 5; // WM_STATE: a window manager's client
// pm's own properties in the list: a later WantPm or WantPmText asks only
// when the window has them.
constexpr unsigned kListedPmState = 1u << 16;
constexpr unsigned kListedPmText = 1u << 17;

struct WindowData {
    Xid id = 0;
    bool exists = false;
    Xid parent = 0;
    std::vector<Xid> children; // bottom to top, as X stacks them
    bool mapped = false, viewable = false, overrideRedirect = false, inputOnly = false;
    int x = 0, y = 0, w = 0, h = 0, border = 0;
    std::string pmState; // empty: not a pm window
    std::string pmText;
    std::string wmClass; // the class part of WM_CLASS
    std::string name;    // _NET_WM_NAME, else WM_NAME
    bool sizeFixed = false;
    bool deleteProtocol = false;
    int gravity = 1;                       // win_gravity of the size hints (NorthWest unless given)
    int wmState = -1;                      // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none
    bool maxVert = false, maxHorz = false; // _NET_WM_STATE
    WindowKind kind = WindowKind::Normal;  // _NET_WM_WINDOW_TYPE
    Xid wmCheck = 0;           // _NET_SUPPORTING_WM_CHECK (root and the manager's check window)
    unsigned foreignProps = 0; // WantForeignList: bits of the foreign properties present
    int rootX = 0, rootY = 0;  // WantRootPos
    unsigned have = 0;         // the Want bits filled
};

enum class Stack { Above, Below };

// One connection to the display. Not thread-safe: a queue thread owns one,
// other threads share one under a lock (see Lease).
class Connection {
  public:
    static std::unique_ptr<Connection> Open();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const;
    bool Broken() const;
    Xid Root() const;
    int RootWidth() const;
    int RootHeight() const;

    // An override-redirect window is never managed by a window manager.
    Xid CreateWindow(Xid parent, int x, int y, int w, int h, bool southWestGravity,
                     bool overrideRedirect = false);
    void DestroyWindow(Xid w);
    void Map(Xid w);
    void Unmap(Xid w);
    // Any of position, size and stacking; sibling 0 stacks at the top or bottom.
    void Configure(Xid w, bool move, int x, int y, bool size, int cx, int cy, bool stack,
                   Xid sibling, Stack mode);
    void SetProperty(Xid w, Atom prop, Atom type, int format, const void* data, uint32_t count);
    void SetWmClass(Xid w, const std::string& instance, const std::string& cls);
    void SetProtocols(Xid w);
    bool GetProperty(Xid w, Atom prop, std::string& out); // false: no window or none
    // The same, and false unless the property has this type and format:
    // how a reader of a property that any client may write begins.
    bool GetProperty(Xid w, Atom prop, Atom type, int format, std::string& out);
    void SendDeleteWindow(Xid w);
    // Makes the server send Expose for the area to the window's owner.
    void ClearArea(Xid w, int x, int y, int cx, int cy);
    // The window's shape: only these rectangles (X coordinates of the
    // window) are drawn and take input; an empty list makes it whole again.
    struct ShapeRect {
        int x, y, cx, cy;
    };
    void SetShape(Xid w, const std::vector<ShapeRect>& rects);
    // A client message to the root for the window manager.
    void SendWmMessage(Xid w, Atom type, const uint32_t data[5]);
    // The UnmapNotify that tells the window manager that a client
    // withdraws its window (sent to the root after the unmap).
    void SendWithdrawn(Xid w);
    // A property of 32-bit items of the given type; false when the window
    // has none, or one of another type or format.
    bool GetCardinals(Xid w, Atom prop, Atom type, std::vector<uint32_t>& out);
    void DeleteProperty(Xid w, Atom prop);

    // The window manager's side of pm's own top-level windows (x11/xwm.cpp).
    struct ManagedHints {
        bool decorations = false; // the manager draws none (_MOTIF_WM_HINTS)
        bool fixedSize = false;   // no sizing: the minimum and maximum are the size
        int cx = 1, cy = 1;       // the size (fixedSize)
        bool userPosition = true; // the place and size are the program's own
        Atom type = Atom::NetWmWindowTypeNormal;
        Xid transientFor = 0;     // the owner's top-level window
        bool modal = false;       // _NET_WM_STATE_MODAL
        bool skipTaskbar = false; // _NET_WM_STATE_SKIP_TASKBAR
        bool input = true;        // WM_HINTS input
        // WM_HINTS and _NET_WM_STATE too: only while the window is not
        // mapped (the manager owns the state of a mapped window).
        bool withState = true;
    };
    void SetManagedHints(Xid w, const ManagedHints& h);
    // _NET_WM_WINDOW_TYPE alone (override-redirect windows).
    void SetWindowType(Xid w, Atom type);
    // WM_HINTS input alone: false keeps a manager from giving the window
    // the focus when it maps it.
    void SetInputHint(Xid w, bool input);
    // _NET_WM_USER_TIME: 0 asks the manager not to focus the window when it
    // is mapped.
    void SetUserTime(Xid w, uint32_t time);
    // _NET_WM_STATE of a mapped window, through the manager: add (true) or
    // remove one state.
    void ChangeWmState(Xid w, Atom state, bool add);
    // Whether the running window manager names the atom in _NET_SUPPORTED
    // (read once a second at most).
    bool WmSupports(Atom a);
    // Where the window's origin lies on the root; false when it is gone.
    bool RootPosition(Xid w, int& x, int& y);
    // The server time of the last event this connection saw (0: none yet).
    uint32_t LastEventTime() const;

    // Fills every entry, sending all requests before collecting any reply.
    void Query(std::vector<WindowData*>& windows, unsigned want);
    // The same with a want of its own for each window.
    struct Ask {
        WindowData* window;
        unsigned want;
    };
    void Query(const std::vector<Ask>& asks);
    bool QueryOne(WindowData& w, unsigned want);
    // Asks sent as soon as they are known, their replies taken in the order
    // sent: a walk that learns from each answer what to ask next (the
    // children, the properties a window has) sends it at once, so that the
    // server never runs dry and is asked all about a window while that
    // window is still at hand. A pass over thousands of windows per kind
    // of question costs the server about half again as much. The records
    // must stay where they are until their asks are taken.
    class Stream {
      public:
        explicit Stream(Connection& c);
        ~Stream(); // takes whatever is still unanswered
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        void Send(const Ask& a);
        // The oldest ask not yet taken, its record filled; false when none
        // is left.
        bool Take(Ask& answered);

      private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

    // Process id of the client that made the window, as the server knows it
    // (X-Resource); 0 when it does not. Never from a property.
    uint32_t ClientPid(Xid w);
    // Asks for the clients of these windows in one batch, so that the
    // ClientPid calls that follow are answered from the cache.
    void PrefetchClientPids(const std::vector<Xid>& windows);
    bool WindowManagerRunning();
    // The running manager's check window, 0 when none runs (asked as
    // WindowManagerRunning).
    Xid WindowManagerWindow();
    // The name the running manager gives itself (_NET_WM_NAME of its check
    // window), "" when none runs.
    std::string WindowManagerName();
    // The part of a window id that names the client that made it.
    uint32_t ClientBase(Xid w) const;
    // The active window fills the screen as a video player or a game does:
    // it says so (_NET_WM_STATE_FULLSCREEN), or it has no frame around it
    // and covers the whole screen (x11/xscreen.cpp).
    bool ActiveWindowFullScreen();
    // The free work area (x11/xworkarea.cpp) of the monitor that shows most
    // of the rectangle x, y, w, h (the primary one when none does): the
    // monitor less the work area the window manager announces and the
    // strips that shown panels reserve. Root coordinates.
    void WorkArea(int x, int y, int w, int h, int& ox, int& oy, int& ow, int& oh);

    void GrabServer();
    void UngrabServer();
    void Flush();
    bool Sync(); // a round trip; false when the connection broke

    // Watching (x11/xwatch.cpp), on a connection kept for it alone: events
    // of the window's structure, its children's and (but for the root) its
    // properties come to this connection while on; off stops them.
    void WatchWindow(Xid w, bool on);
    // Drops every event and error queued on the connection; true when there
    // was any.
    bool DropEvents();

    // The next queued event without blocking; false when none is queued.
    bool NextEvent(Event& e);
    // The same, but only of what was read from the server already.
    bool NextQueuedEvent(Event& e);
    // True when an event was read from the server and waits in memory.
    bool HasQueuedEvent();

    // Input (x11/xinput.cpp).
    void SetInputFocus(Xid w);
    Xid InputFocus(); // 0 for none, the root for pointer-root
    // An active pointer grab that reports every button and motion to w.
    bool GrabPointer(Xid w, uint32_t cursor);
    void UngrabPointer();
    void ChangeGrabCursor(uint32_t cursor);
    // A system-modal window's grabs: the pointer and the keyboard of the
    // whole display go to this client, and its own windows get their input
    // as usual (owner events); false when the grab was not granted (another
    // client holds one, or w is not viewable yet).
    bool GrabInputFor(Xid w);
    void UngrabInput();
    bool QueryPointer(PointerState& out);
    // The child of the root at a point of it (0: none).
    Xid ChildAt(int rootX, int rootY);
    void WarpPointer(int rootX, int rootY);
    bool QueryKeymap(uint8_t keys[32]);
    // Asks the server to send a held key's repeats as presses alone, with
    // no release before each (the keyboard extension's detectable
    // auto-repeat, set for this client). Without it, key events pair each
    // release with the press of the same time that follows it.
    void DetectKeyRepeats();
    // The keysym in a column of the keyboard map (0 plain, 1 shifted).
    uint32_t KeysymOf(uint8_t keycode, int column);
    std::vector<uint8_t> KeycodesOf(uint32_t keysym);
    // The modifier bits that NumLock and ScrollLock stand for (0: none).
    uint16_t ModifierOfKeysym(uint32_t keysym);
    // Every key, button and pointer motion of the whole display as raw
    // events: XInput 2.2 raw events on this connection, the motion recorded
    // (RECORD) where the server can, since XTEST's absolute moves make no
    // raw motion.
    bool SelectRawInput(bool on);
    // Key grabs on the root. They are held by a client of their own: the
    // server gives no raw events of a keyboard to the client whose root
    // grab holds it, so the releases of a grabbed chord would be lost. The
    // grab's key events come as KeyDown and KeyUp of the root.
    // GrabKeys grabs every key with every modifier set, the answers waited
    // for together: all of them, or (false) none when any was refused.
    bool GrabKeys(const std::vector<uint8_t>& keycodes, const std::vector<uint16_t>& modifiers);
    void UngrabKey(uint8_t keycode, uint16_t modifiers);
    // The descriptors of those input connections, to wait on beside Fd().
    std::vector<int> InputFds() const;
    // Their next event without blocking; false when none waits.
    bool NextInputEvent(Event& e);
    // True when one of them was read from the server and waits in memory.
    bool HasQueuedInputEvent();
    // Events of the root's properties on this connection.
    void SelectRootProperties();
    uint32_t CreateFontCursor(int glyph);
    // A 32x32 cursor: source bits (1: white), mask bits (1: shown), rows of
    // 4 bytes, top row first, leftmost pixel in the high bit.
    uint32_t CreateBitmapCursor(const uint8_t source[128], const uint8_t mask[128], int hotX,
                                int hotY);
    void FreeCursor(uint32_t cursor);
    void SetWindowCursor(Xid w, uint32_t cursor);
    // XFixes: hides or shows the pointer on the whole screen for this client.
    bool ShowCursor(bool show);
    // The root window's background colour (0x00RRGGBB), repainted at once.
    void SetRootBackground(uint32_t rgb);
    // A root pixel as 0x00RRGGBB (tests and checks).
    bool RootPixel(int x, int y, uint32_t& rgb);

    // A cairo surface drawing on the window (a cairo_surface_t*).
    void* CreateSurface(Xid w, int width, int height);
    static void ResizeSurface(void* surface, int width, int height);

    // The inside, known only to the files of pm/x11 (x11/ximpl.h).
    struct Impl;

  private:
    Connection() = default;
    bool NextEventFrom(Event& e, bool readSocket);
    std::unique_ptr<Impl> impl_;
};

// The connection a thread uses for requests: its queue's, or the process's
// shared one, held under a lock for the lease's lifetime. Never keep a lease
// across a wait for another thread or process.
class Lease {
  public:
    Lease();
    // The process's shared connection even on a queue thread: for resources
    // that must outlive any one queue (cursors, the pointer's hiding).
    struct ProcessWide {};
    explicit Lease(ProcessWide);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() const { return conn_; }
    Connection* get() const { return conn_; }
    explicit operator bool() const { return conn_ != nullptr; }

  private:
    Connection* conn_ = nullptr;
    std::unique_lock<std::recursive_mutex> lock_;
};

// Waits, at most ms, until another client's window is a child of the root
// (a window manager let it go) or gone; false when it did not come to that.
bool WaitUntilOnRoot(Xid w, int ms);
// Waits, at most ms, until a window manager took another client's window
// into a frame and marked it normal or iconic (WM_STATE); false when it did
// not come to that or the window went.
bool WaitUntilFramed(Xid w, int ms);
// Waits, at most ms, until another client's window has the WM_STATE state
// (1 normal, 3 iconic); false when it did not come to that or it went.
bool WaitUntilWmState(Xid w, uint32_t state, int ms);
// Waits, at most ms, until another client's window has the focus (X's,
// or the window manager's _NET_ACTIVE_WINDOW names it); false when it did
// not come to that or the window went.
bool WaitUntilFocused(Xid w, int ms);

// Watches another client's window (client, in the frame of a window
// manager, or frame 0) for what the manager does to it, on a client of its
// own: a change after the watch began comes as an event, one before shows
// in the first look. Made before the request whose answer is waited for.
class ManagerWatch {
  public:
    ManagerWatch(Xid client, Xid frame);
    ~ManagerWatch();
    ManagerWatch(const ManagerWatch&) = delete;
    ManagerWatch& operator=(const ManagerWatch&) = delete;
    // Forgets what came so far: called right before a request is sent, so
    // that what follows is the answer to it.
    void Settle();
    // Waits, at most ms, until the window's _NET_WM_STATE holds both
    // maximized states (on) or neither; false when it did not come to that
    // or the window went.
    bool WaitMaximized(bool on, int ms);
    // Waits, at most ms, until the frame or the window was configured
    // since Settle: the manager has changed its rectangle (after a change
    // of state, when its frame's extents are the new state's too).
    bool WaitConfigured(int ms);
    // Waits, at most ms, until the manager has answered a place or size
    // request sent after Settle: the frame or the window was configured,
    // or the frame stands at the outer rectangle x, y, cx, cy (root
    // coordinates; the size up to the program's size steps) already.
    bool WaitPlaced(int x, int y, int cx, int cy, int ms);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The calling thread's own connection (set by its message queue).
void SetThreadConnection(Connection* c);
Connection* ThreadConnection();

} // namespace pm::x11
