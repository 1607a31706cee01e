// Shared pieces of the window tests: a fixture with an anchor block and a
// queue on the test thread, a recording window class, message pumping with
// a bound, and a peer pm process driven through its stdin.
#pragma once

#include "pm/pm.h"
#include "pmtest.h"

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace wintest {

using namespace pmtest;

struct Record {
    HWND hwnd;
    ULONG msg;
    bool operator==(const Record&) const = default;
};

inline std::vector<Record>& Log() {
    static std::vector<Record> log;
    return log;
}
inline std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

// Windows of several threads record into one log.
inline MRESULT RecordProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    {
        std::lock_guard<std::mutex> g(LogMutex());
        Log().push_back({hwnd, msg});
    }
    if (msg == WM_USER + 1)
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The messages of one window, in order, without the ones given.
inline std::vector<ULONG> MessagesOf(HWND hwnd, std::vector<ULONG> skip = {}) {
    std::vector<ULONG> v;
    std::lock_guard<std::mutex> g(LogMutex());
    for (const Record& r : Log())
        if (r.hwnd == hwnd && std::find(skip.begin(), skip.end(), r.msg) == skip.end())
            v.push_back(r.msg);
    return v;
}

class WinTest : public PmXTest {
  protected:
    void SetUp() override {
        PmXTest::SetUp();
        Log().clear();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(hab, "Rec", RecordProc, 0, 8));
    }
    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        PmXTest::TearDown();
    }
    HWND Make(HWND parent, int x, int y, int cx, int cy, const char* text = "",
              ULONG style = WS_VISIBLE) {
        return WinCreateWindow(parent, "Rec", text, style, SHORT(x), SHORT(y), SHORT(cx), SHORT(cy),
                               0, HWND_TOP, 1, nullptr, nullptr);
    }
    // Dispatches what is queued.
    void Pump() {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &q);
    }
    // Pumps until pred holds or the bound passes.
    bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds bound = 10s) {
        return WaitFor(
            [&] {
                Pump();
                return pred();
            },
            bound);
    }
    HAB hab = 0;
    HMQ hmq = 0;
};

// A pm process of its own (win_peer).
class Peer {
  public:
    bool Start(std::vector<std::string> env = {}) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        o.env = std::move(env);
        if (!p.Start({TestBinPath("win_peer")}, o))
            return false;
        std::string line;
        return p.ReadLine(line, 10s) && line == "ready";
    }
    // Sends a command; its answer line.
    std::string Ask(const std::string& cmd, std::chrono::milliseconds bound = 10s) {
        if (!p.Write(cmd + "\n"))
            return {};
        std::string line;
        if (!p.ReadLine(line, bound))
            return {};
        return line;
    }
    HWND Create(HWND parent, const std::string& cls, const std::string& title, int x, int y, int cx,
                int cy) {
        std::ostringstream s;
        s << "create " << std::hex << parent << std::dec << " " << cls << " "
          << (title.empty() ? "-" : title) << " " << x << " " << y << " " << cx << " " << cy;
        std::string a = Ask(s.str());
        unsigned long h = 0;
        return sscanf(a.c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : 0;
    }
    bool ReadLine(std::string& line, std::chrono::milliseconds bound = 10s) {
        return p.ReadLine(line, bound);
    }
    bool Write(const std::string& cmd) { return p.Write(cmd + "\n"); }
    Process p;
};

inline std::string Hex(unsigned long v) {
    char b[32];
    snprintf(b, sizeof b, "%lx", v);
    return b;
}

} // namespace wintest
