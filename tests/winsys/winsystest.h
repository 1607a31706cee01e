// Shared pieces of the window-system helper tests: the window test fixture,
// a walk recorder, and a pm process of its own (winsys_peer) whose windows
// and menus the helpers reach from here.
#pragma once

#include "winsys.h"
#include "wintest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace winsystest {

using namespace wintest;

// What a walk reported, in order.
struct WalkLog {
    std::vector<std::pair<HWND, SHORT>> seen;
    HWND stopAt = 0;                  // the callback returns 0 for this window
    std::function<void(HWND)> onSeen; // runs inside the callback
};

inline USHORT RecordWalk(HWND hwnd, SHORT depth, PVOID context) {
    WalkLog* log = static_cast<WalkLog*>(context);
    log->seen.push_back({hwnd, depth});
    if (log->onSeen)
        log->onSeen(hwnd);
    return hwnd == log->stopAt ? 0 : 1;
}

// The reported windows that are in `among`, in order, with their depths.
inline std::vector<std::pair<HWND, SHORT>> Among(const WalkLog& log,
                                                 const std::vector<HWND>& among) {
    std::vector<std::pair<HWND, SHORT>> out;
    for (const auto& s : log.seen)
        if (std::find(among.begin(), among.end(), s.first) != among.end())
            out.push_back(s);
    return out;
}

inline std::string TextAny(HWND hwnd, USHORT maxLength = 100) {
    std::vector<char> b(size_t(maxLength) + 1, 'x');
    USHORT n = QueryWindowTextAny(hwnd, maxLength, b.data());
    return std::string(b.data(), n);
}

// Forgets the item buffers of this process, so that a test sees the
// bookkeeping from its start.
inline void ResetGiveableBuffers() {
    DosEnterCritSec();
    for (GiveableBuffer& b : giveableBuffers) {
        if (b.selector && !b.inUse)
            DosFreeSeg(b.selector);
        b = GiveableBuffer{};
    }
    DosExitCritSec();
}

// A pm process of its own (winsys_peer).
class WsPeer : public LinePeer {
  public:
    WsPeer() : LinePeer("winsys_peer") {}
    HWND AskHwnd(const std::string& cmd) {
        unsigned long h = 0;
        return sscanf(Ask(cmd).c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : 0;
    }
    HWND Frame(const std::string& title) { return AskHwnd("frame " + title); }
    HWND Window(HWND parent, USHORT id, const std::string& text) {
        return AskHwnd("window " + Hex(parent) + " " + std::to_string(id) + " " + text);
    }
    PID Pid() { return PID(p.Pid()); }
};

class WinsysTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ResetGiveableBuffers();
    }
};

// With a peer process running.
class WinsysPeerTest : public WinsysTest {
  protected:
    void SetUp() override {
        WinsysTest::SetUp();
        ASSERT_TRUE(peer.Start());
    }
    WsPeer peer;
};

} // namespace winsystest
