// Close requests from X: any client may send WM_DELETE_WINDOW naming any
// window. Only a window that announced the protocol takes it, and only in
// its one form; the rest is ignored. The program here ends at the first
// WM_CLOSE of frame A (the default), so a request that got through ends it;
// frame B answers its WM_CLOSE on stdout, which shows that everything sent
// before it was handled.
#include "pm/pm.h"
#include "pmtest.h"

#include <gtest/gtest.h>

using namespace pmtest;

using CloseRequests = PmXTest;

TEST_F(CloseRequests, OnlyAWindowThatAnnouncedTheProtocolTakesOne) {
    LinePeer peer("untrusted_pm_peer"), liar("untrusted_rawx");
    ASSERT_TRUE(peer.Start());
    ASSERT_TRUE(liar.Start());
    std::string frameA = peer.Ask("frame"), frameB = peer.Ask("frameb");
    std::string scrollbar = peer.Ask("scrollbar");
    ASSERT_NE(scrollbar, "0x0");
    struct Case {
        const char* what;
        std::string message; // WIN TYPE FORMAT D0
    };
    const std::vector<Case> cases = {
        {"to the list box's scroll bar", scrollbar + " WM_PROTOCOLS 32 WM_DELETE_WINDOW"},
        {"format 8", frameA + " WM_PROTOCOLS 8 WM_DELETE_WINDOW"},
        {"format 16", frameA + " WM_PROTOCOLS 16 WM_DELETE_WINDOW"},
        {"another type", frameA + " WM_CHANGE_STATE 32 WM_DELETE_WINDOW"},
        {"another protocol", frameA + " WM_PROTOCOLS 32 WM_TAKE_FOCUS"},
        {"no atom", frameA + " WM_PROTOCOLS 32 0"},
    };
    for (const auto& c : cases)
        ASSERT_EQ(liar.Ask("client " + c.message), "ok") << c.what;
    ASSERT_EQ(liar.Ask("client " + frameB + " WM_PROTOCOLS 32 WM_DELETE_WINDOW"), "ok");
    std::string line;
    ASSERT_TRUE(peer.p.ReadLine(line, 10s));
    EXPECT_EQ(line, "closed B");
    EXPECT_EQ(peer.Ask("ping"), "pong");
    EXPECT_TRUE(peer.p.Running());
}
