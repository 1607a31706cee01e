// A window's process is the one the X server knows for the client that
// made it, whatever a property on the window claims: a raw X client can
// write a pm state naming any process and thread.
#include "pm/pm.h"
#include "pmtest.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace pmtest;

namespace {

class WindowProcessTest : public PmXTest {
  protected:
    void SetUp() override {
        PmXTest::SetUp();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(victim.Start());
        ASSERT_TRUE(liar.Start());
        vpid = victim.Ask("pid");
        vtid = victim.Ask("tid");
        victimFrame = victim.Ask("frame");
    }
    void TearDown() override {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        PmXTest::TearDown();
    }
    static HWND H(const std::string& hex) { return HWND(strtoul(hex.c_str(), nullptr, 16)); }
    PID ProcessOf(HWND h) {
        PID pid = 0;
        TID tid = 0;
        return WinQueryWindowProcess(h, &pid, &tid) ? pid : PID(-1);
    }
    HAB hab = 0;
    HMQ hmq = 0;
    LinePeer victim{"untrusted_pm_peer"};
    LinePeer liar{"untrusted_rawx"};
    std::string vpid, vtid, victimFrame;
};

} // namespace

TEST_F(WindowProcessTest, AClaimedProcessIsNeverTaken) {
    PID liarPid = PID(liar.p.Pid());
    struct Case {
        const char* what;
        std::string pid, tid;
    };
    const std::vector<Case> cases = {
        {"a pm program's process and thread", vpid, vtid},
        {"the test's own process", std::to_string(getpid()), std::to_string(getpid())},
        {"init", "1", "1"},
        {"none", "0", "0"},
        {"beyond any pid", "0xFFFFFFFF", "0xFFFFFFFF"},
    };
    std::vector<HWND> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string id = liar.Ask(std::string("window ") + c.what);
        ASSERT_EQ(liar.Ask("state " + id + " " + c.pid + " " + c.tid), "ok");
        HWND h = H(id);
        made.push_back(h);
        EXPECT_EQ(ProcessOf(h), liarPid);
        // It passes for a pm window (the state is well formed) but a message
        // posted to it finds no queue: none of that client's threads has one.
        EXPECT_FALSE(WinPostMsg(h, WM_QUIT, 0, 0));
    }
    // The same seen by the walk (one snapshot, the processes asked in one
    // batch) as pmwin prints it: handle, class, id, style, process ...
    std::string out;
    ASSERT_EQ(RunCommand({BinPath("pmwin"), "tree"}, &out), 0);
    out = "\n" + out;
    for (HWND h : made) {
        char handle[16];
        snprintf(handle, sizeof handle, "0x%04X:%04X ", unsigned(h >> 16), unsigned(h & 0xFFFF));
        size_t at = out.find(std::string("\n") + handle);
        ASSERT_NE(at, std::string::npos) << handle << "\n" << out;
        std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(" 0x80000000 " + std::to_string(liarPid) + " "), std::string::npos)
            << line;
    }
}

TEST_F(WindowProcessTest, AStateRewrittenOnAPmWindowKeepsItsClientsProcess) {
    HWND frame = H(victimFrame);
    ASSERT_EQ(ProcessOf(frame), PID(std::stoul(vpid)));
    ASSERT_EQ(liar.Ask("state " + victimFrame + " " + liar.Ask("pid") + " 1"), "ok");
    EXPECT_EQ(ProcessOf(frame), PID(std::stoul(vpid)));
}
