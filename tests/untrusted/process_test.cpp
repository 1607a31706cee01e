// A window's process is the one the X server knows for the client that
// made it, whatever a property on the window claims: a raw X client can
// write a pm state naming any process and thread.
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"
#include "win/state.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

using namespace pmtest;

namespace {

class WindowProcessTest : public PmQueueTest {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(victim.Start());
        ASSERT_TRUE(liar.Start());
        vpid = victim.Ask("pid");
        vtid = victim.Ask("tid");
        victimFrame = victim.Ask("frame");
    }
    void TearDown() override { PmQueueTest::TearDown(); }
    static HWND H(const std::string& hex) { return HWND(strtoul(hex.c_str(), nullptr, 16)); }
    PID ProcessOf(HWND h) {
        PID pid = 0;
        TID tid = 0;
        return WinQueryWindowProcess(h, &pid, &tid) ? pid : PID(-1);
    }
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

// The properties of foreign windows are taken only in the format they are
// defined in: size hints and protocols of 32 bits, names of 8.
TEST_F(WindowProcessTest, ForeignPropertiesCountOnlyInTheirFormat) {
    // Hints with the minimum and the maximum size both 200 x 100: a window
    // that cannot be sized.
    std::string hints;
    const uint32_t words[18] = {16 | 32, 0, 0, 0, 0, 200, 100, 200, 100};
    char b[8];
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) {
            snprintf(b, sizeof b, " %02x", (w >> (8 * i)) & 0xFF);
            hints += b;
        }
    struct Case {
        const char* what;
        std::string props; // one per line
        bool sizeable;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"hints and name as defined",
         "WM_NORMAL_HINTS WM_SIZE_HINTS 32" + hints + "\nWM_NAME STRING 8 61 62 63", false, "abc"},
        {"hints of 8 bits", "WM_NORMAL_HINTS WM_SIZE_HINTS 8" + hints, true, "hints of 8 bits"},
        {"a name of 32 bits", "WM_NAME STRING 32 61 62 63 64", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string id = liar.Ask(std::string("window ") + c.what);
        std::istringstream lines(c.props);
        for (std::string p; std::getline(lines, p);)
            ASSERT_EQ(liar.Ask("prop " + id + " " + p), "ok");
        HWND h = H(id);
        EXPECT_EQ((WinQueryWindowULong(h, QWL_STYLE) & FS_SIZEBORDER) != 0, c.sizeable);
        char text[64] = "";
        WinQueryWindowText(h, sizeof text, text);
        EXPECT_EQ(std::string(text), c.text);
    }
}

// A pm state is taken only whole: its own type and format, the whole
// record and a class name of at most 255 bytes without a NUL. Anything
// else leaves the window a foreign one.
TEST_F(WindowProcessTest, AMalformedStateMakesNoPmWindow) {
    auto hex = [](const std::string& bytes) {
        std::string h;
        char b[8];
        for (unsigned char ch : bytes) {
            snprintf(b, sizeof b, " %02x", ch);
            h += b;
        }
        return h;
    };
    pm::win::SharedState st;
    st.flags = pm::win::kStateFrame;
    const std::string good = pm::win::PackState(st, "#1");
    struct Case {
        const char* what;
        std::string prop; // TYPE FORMAT HEX
        bool pm;
    };
    const std::vector<Case> cases = {
        {"as written by pm", "_PM_STATE 8" + hex(good), true},
        {"of type STRING", "STRING 8" + hex(good), false},
        {"of format 32", "_PM_STATE 32" + hex(good.substr(0, good.size() & ~size_t(3))), false},
        {"cut short", "_PM_STATE 8" + hex(good.substr(0, 20)), false},
        {"a NUL in the class", "_PM_STATE 8" + hex(good + std::string("\0x", 2)), false},
        {"a class of 300 bytes", "_PM_STATE 8" + hex(good + std::string(298, 'c')), false},
        {"another magic", "_PM_STATE 8" + hex("XXXX" + good.substr(4)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string id = liar.Ask(std::string("window ") + c.what);
        ASSERT_EQ(liar.Ask("prop " + id + " _PM_STATE " + c.prop), "ok");
        char cls[400] = "";
        WinQueryClassName(H(id), sizeof cls, cls);
        EXPECT_EQ(std::string(cls) == "#1", c.pm) << cls;
        EXPECT_EQ(ProcessOf(H(id)), PID(liar.p.Pid()));
    }
}
