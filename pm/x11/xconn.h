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
    Count
};

// The numeric value of an atom (interned once per process).
uint32_t AtomValue(Atom a);

struct Event {
    enum Kind { None, Configure, Map, Unmap, Expose, Destroy, Property, Delete, Other };
    Kind kind = None;
    Xid window = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int count = 0;     // Expose: how many more follow
    uint32_t atom = 0; // Property
};

// What a query collects for one window; each part is asked for with a bit.
enum Want : unsigned {
    WantTree = 1,     // parent and children
    WantAttrs = 2,    // map state, override-redirect, class
    WantGeom = 4,     // position, size, border
    WantPm = 8,       // the shared state property of pm windows
    WantForeign = 16, // WM_CLASS, names, size hints, protocols, _NET_WM_PID
    WantPmText = 32,  // the text property of pm windows
};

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
    uint32_t netPid = 0;
    unsigned have = 0; // the Want bits filled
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

    Xid CreateWindow(Xid parent, int x, int y, int w, int h, bool southWestGravity);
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
    void SendDeleteWindow(Xid w);
    // Makes the server send Expose for the area to the window's owner.
    void ClearArea(Xid w, int x, int y, int cx, int cy);
    // A client message to the root for the window manager.
    void SendWmMessage(Xid w, Atom type, const uint32_t data[5]);

    // Fills every entry, sending all requests before collecting any reply.
    void Query(std::vector<WindowData*>& windows, unsigned want);
    bool QueryOne(WindowData& w, unsigned want);

    // Process id of the client that made the window (X-Resource), 0 if unknown.
    uint32_t ClientPid(Xid w);
    bool WindowManagerRunning();

    void GrabServer();
    void UngrabServer();
    void Flush();
    bool Sync(); // a round trip; false when the connection broke

    // The next queued event without blocking; false when none is queued.
    bool NextEvent(Event& e);
    // True when an event was read from the server and waits in memory.
    bool HasQueuedEvent();

    // A cairo surface drawing on the window (a cairo_surface_t*).
    void* CreateSurface(Xid w, int width, int height);
    static void ResizeSurface(void* surface, int width, int height);

  private:
    Connection() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The connection a thread uses for requests: its queue's, or the process's
// shared one, held under a lock for the lease's lifetime. Never keep a lease
// across a wait for another thread or process.
class Lease {
  public:
    Lease();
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

// The calling thread's own connection (set by its message queue).
void SetThreadConnection(Connection* c);
Connection* ThreadConnection();

} // namespace pm::x11
