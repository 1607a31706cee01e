// System values live in a root property that any client can write: what
// is read from it, and what WinSetSysValue is given, is held to a sane
// range; a property of the wrong type, format or length is ignored.
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"

#include <gtest/gtest.h>
#include <thread>

using namespace pmtest;

namespace {

class SysValuesTest : public PmQueueTest {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(liar.Start());
    }
    void TearDown() override {
        liar.Ask("prop root _PM_SYSVALUES CARDINAL 32");
        PmQueueTest::TearDown();
    }
    // The property as 32-bit little-endian words.
    std::string Words(std::initializer_list<uint32_t> words) {
        std::string hex;
        char b[8];
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) {
                snprintf(b, sizeof b, " %02x", (w >> (8 * i)) & 0xFF);
                hex += b;
            }
        return hex;
    }
    LinePeer liar{"untrusted_rawx"};
};

} // namespace

TEST_F(SysValuesTest, ValuesFromTheRootAreClamped) {
    struct Case {
        const char* what;
        std::string prop; // "TYPE FORMAT HEX..."
        LONG cursorRate, sizeBorder;
    };
    const std::vector<Case> cases = {
        {"sane values", "CARDINAL 32" + Words({SV_CURSORRATE, 300, SV_CXSIZEBORDER, 6}), 300, 6},
        {"a 64 Ki ms cursor rate and a huge border",
         "CARDINAL 32" + Words({SV_CURSORRATE, 65536, SV_CXSIZEBORDER, 0x7FFFFFFF}), 5000, 32},
        {"zero and negative",
         "CARDINAL 32" + Words({SV_CURSORRATE, 0, SV_CXSIZEBORDER, 0x80000000}), 50, 1},
        {"unknown indexes and a trailing half pair",
         "CARDINAL 32" + Words({0xFFFFFFFF, 7, 9999, 1, SV_CURSORRATE, 400, SV_CXSIZEBORDER}), 400,
         4},
        {"the wrong type", "STRING 32" + Words({SV_CURSORRATE, 1, SV_CXSIZEBORDER, 9}), 500, 4},
        {"the wrong format", "CARDINAL 8" + Words({SV_CURSORRATE, 1, SV_CXSIZEBORDER, 9}), 500, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(liar.Ask("prop root _PM_SYSVALUES " + c.prop), "ok");
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), c.cursorRate);
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), c.sizeBorder);
    }
}

TEST_F(SysValuesTest, SetValuesAreClamped) {
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, 65536));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 5000);
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, 1));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 50);
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CXSIZEBORDER, 0x7FFFFFFF));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 32);
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 300));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 300);
    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, -1));
}

// A sizing frame of another process laid out and painted with the border
// a client wrote: no overflow (the sanitizer build aborts on one), and the
// program lives on.
TEST_F(SysValuesTest, AFramePaintsWithAHugeBorderWritten) {
    LinePeer peer("untrusted_pm_peer");
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(liar.Ask("prop root _PM_SYSVALUES CARDINAL 32" +
                       Words({SV_CXSIZEBORDER, 0x7FFFFFFF, SV_CYSIZEBORDER, 0x7FFFFFFF})),
              "ok");
    EXPECT_EQ(peer.Ask("sysvalue 4"), "32");
    EXPECT_EQ(peer.Ask("repaint"), "painted");
    EXPECT_EQ(peer.Ask("ping"), "pong");
}

// A cursor rate of 64 Ki ms written to the root once made a 0 ms timer of
// a focused entry field's cursor: the program spun.
TEST_F(SysValuesTest, AFocusedEntryFieldStaysIdleWithAHugeCursorRateWritten) {
    LinePeer peer("untrusted_pm_peer");
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(liar.Ask("prop root _PM_SYSVALUES CARDINAL 32" + Words({SV_CURSORRATE, 65536})),
              "ok");
    ASSERT_EQ(peer.Ask("entry"), "focused");
    EXPECT_EQ(peer.Ask("ping"), "pong");
    long before = CpuTicks(peer.p.Pid());
    // A second of idleness is what is measured, not a wait for a condition.
    std::this_thread::sleep_for(1s);
    long after = CpuTicks(peer.p.Pid());
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 10) << "ticks used in a second with only a cursor blinking";
}
