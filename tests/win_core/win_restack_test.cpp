// A window made below its siblings: the server's notice of that restack is
// pm's own. Taken for news, it made an older notice pass for the state
// after pm's later requests, and a managed frame then placed its client
// from that stale state (off the bottom of the frame, for good).
#include "wininfo.h"
#include "wintest.h"

using namespace wintest;

namespace {

class CreateRestack : public WinTest {};

TEST_F(CreateRestack, ANoticeOfTheRestackAtCreationBringsBackNoOlderPlace) {
    struct Case {
        const char* name;
        bool behindSibling; // behind a named sibling, or HWND_BOTTOM
    } cases[] = {{"bottom", false}, {"behind a sibling", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND parent = Make(HWND_DESKTOP, 0, 0, 200, 200);
        HWND sibling = Make(parent, 0, 0, 10, 10);
        ASSERT_NE(sibling, 0u);
        HWND child = WinCreateWindow(parent, "Rec", "", WS_VISIBLE, 5, 5, 10, 10, 0,
                                     k.behindSibling ? sibling : HWND_BOTTOM, 2, nullptr, nullptr);
        ASSERT_NE(child, 0u);
        ASSERT_EQ(WinQueryWindow(parent, QW_BOTTOM, FALSE), child);
        // Moved and sized before its queue has seen any notice.
        ASSERT_TRUE(WinSetWindowPos(child, 0, 40, 50, 60, 70, SWP_MOVE | SWP_SIZE));
        {
            std::lock_guard<std::mutex> g(LogMutex());
            Log().clear();
        }
        // A window shown now is exposed after every notice before it.
        HWND marker = Make(HWND_DESKTOP, 300, 300, 20, 20);
        ASSERT_TRUE(PumpUntil([&] {
            std::vector<ULONG> m = MessagesOf(marker);
            return std::find(m.begin(), m.end(), ULONG(WM_PAINT)) != m.end();
        })) << "the marker window was never painted";
        EXPECT_EQ(MessagesOf(child, {WM_PAINT}), std::vector<ULONG>{})
            << "the child heard of a place or size it no longer has";
        SWP s = PosOf(child);
        EXPECT_EQ(s.x, 40);
        EXPECT_EQ(s.y, 50);
        EXPECT_EQ(s.cx, 60);
        EXPECT_EQ(s.cy, 70);
        WinDestroyWindow(marker);
        WinDestroyWindow(parent);
    }
}

} // namespace
