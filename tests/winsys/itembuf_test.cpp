// The giveable item buffer: it only grows, it is given to a window's
// process only when that is another process, nothing is handed out for a
// window that is gone, and two threads that use it at once never see it
// freed or replaced under them.
#include "winsystest.h"

#include <atomic>
#include <thread>

using namespace winsystest;

namespace {

HWND OwnMenu() {
    HWND m =
        WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    MENUITEM mi{MIT_END, MIS_TEXT, 0, 10, 0, 0};
    WinSendMsg(m, MM_INSERTITEM, &mi, MPFROMP("~Ten"));
    return m;
}

ULONG SizeOfSeg(SEL sel) {
    ULONG size = 0;
    return DosSizeSeg(sel, &size) == NO_ERROR ? size : 0;
}

const USHORT kTextRequest100 = USHORT(sizeof(WNDPARAMS) + 100 + 1);

} // namespace

class ItemBuffer : public WinsysTest {};

TEST_F(ItemBuffer, GrowsOnlyAndReusesTheLargerSegment) {
    HWND menu = OwnMenu();
    HWND win = Make(HWND_DESKTOP, 0, 0, 10, 10, "some text");
    ASSERT_TRUE(menu && win);
    const GiveableBuffer& b = giveableBuffers[0];
    ASSERT_EQ(b.selector, 0);

    ASSERT_EQ(sizeof(MENUITEM), 16u);
    EXPECT_EQ(QueryMenuItemSubmenu(menu, 10, ITEM_BY_ID), 0u);
    EXPECT_EQ(b.size, 16);
    SEL first = b.selector;
    ASSERT_NE(first, 0);
    EXPECT_EQ(SizeOfSeg(first), 16u);

    EXPECT_EQ(TextAny(win, 100), "some text");
    EXPECT_EQ(b.size, kTextRequest100);
    SEL second = b.selector;
    ASSERT_NE(second, 0);
    EXPECT_EQ(SizeOfSeg(second), kTextRequest100);
    if (second != first) {
        EXPECT_EQ(SizeOfSeg(first), 0u) << "the replaced segment is still held";
    }

    // Smaller and equal requests reuse it unchanged.
    EXPECT_EQ(QueryMenuItemSubmenu(menu, 10, ITEM_BY_ID), 0u);
    EXPECT_EQ(TextAny(win, 50), "some text");
    EXPECT_EQ(TextAny(win, 100), "some text");
    EXPECT_EQ(b.selector, second);
    EXPECT_EQ(b.size, kTextRequest100);

    // The address is the segment's, and the buffer is free again after use.
    PVOID p = GetGiveableBuffer(win, 16);
    EXPECT_EQ(p, MAKEP(second, 0));
    EXPECT_TRUE(giveableBuffers[0].inUse);
    ReleaseGiveableBuffer(p);
    for (const GiveableBuffer& g : giveableBuffers)
        EXPECT_FALSE(g.inUse);
}

TEST_F(ItemBuffer, AWindowThatIsGoneGetsNoBufferAndTheCallersBufferStaysUntouched) {
    HWND gone = Make(HWND_DESKTOP, 0, 0, 10, 10, "gone");
    ASSERT_TRUE(WinDestroyWindow(gone));
    EXPECT_EQ(GetGiveableBuffer(gone, 16), nullptr);
    char text[101] = "untouched";
    EXPECT_EQ(QueryWindowTextAny(gone, 100, text), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(QueryMenuItemText(gone, 10, 40, text, ITEM_BY_ID), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(QueryMenuItemSubmenu(gone, 10, ITEM_BY_ID), 0u);
    EXPECT_EQ(AddMenuItem(gone, MIT_END, 11, MIS_TEXT, 0, 0, "x"), MIT_ERROR);
    // Nothing was recorded for it.
    EXPECT_EQ(giveableBuffers[0].selector, 0);
    EXPECT_EQ(giveableBuffers[0].size, 0);
}

class ItemBufferPeer : public WinsysPeerTest {};

TEST_F(ItemBufferPeer, IsGivenOnlyToAnotherProcess) {
    HWND mine = Make(HWND_DESKTOP, 0, 0, 10, 10, "mine");
    HWND theirs = peer.Frame("Theirs");
    ASSERT_TRUE(mine && theirs);
    const GiveableBuffer& b = giveableBuffers[0];

    EXPECT_EQ(TextAny(mine), "mine");
    SEL sel = b.selector;
    ASSERT_NE(sel, 0);
    EXPECT_EQ(peer.Ask("holds " + Hex(sel)), "no");

    EXPECT_EQ(TextAny(theirs), "Theirs");
    EXPECT_EQ(b.selector, sel); // the same segment, now given
    EXPECT_EQ(peer.Ask("holds " + Hex(sel)), "holds " + std::to_string(kTextRequest100));

    // A larger request replaces it; the new one is given on the next query
    // of the peer's window, not on one of our own.
    EXPECT_EQ(TextAny(mine, 300), "mine");
    SEL larger = b.selector;
    ASSERT_NE(larger, 0);
    ASSERT_NE(larger, sel);
    EXPECT_EQ(peer.Ask("holds " + Hex(larger)), "no");
    EXPECT_EQ(TextAny(theirs, 300), "Theirs");
    EXPECT_EQ(peer.Ask("holds " + Hex(larger)), "holds " + std::to_string(sizeof(WNDPARAMS) + 301));
}

TEST_F(ItemBufferPeer, TwoThreadsSearchingAtOnceNeverLoseTheirBuffer) {
    // Long titles of the peer's frames, read by two threads at once while
    // each keeps asking for a larger buffer, so that the buffer would be
    // replaced under the other thread if it were not kept while in use.
    std::string alpha(180, 'a'), beta(180, 'b');
    for (size_t i = 0; i < alpha.size(); ++i) {
        alpha[i] = char('A' + i % 26);
        beta[i] = char('z' - i % 26);
    }
    HWND fa = peer.Frame(alpha);
    HWND fb = peer.Frame(beta);
    ASSERT_TRUE(fa && fb);
    std::atomic<int> wrong{0}, done{0};
    std::atomic<bool> go{false};
    auto worker = [&](const std::string& mine, HWND mineFrame, const std::string& other,
                      HWND otherFrame, int offset) {
        HAB ab = WinInitialize(0);
        HMQ mq = WinCreateMsgQueue(ab, 0);
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 150; ++i) {
            if (FindWindowByClassText(HWND_DESKTOP, WC_FRAME, mine.substr(0, 100).c_str(), FALSE) !=
                mineFrame)
                ++wrong;
            USHORT grow = USHORT(100 + i * 12 + offset);
            std::vector<char> text(size_t(grow) + 1);
            USHORT n = QueryWindowTextAny(otherFrame, grow, text.data());
            if (std::string(text.data(), n) != other.substr(0, grow))
                ++wrong;
        }
        ++done;
        WinDestroyMsgQueue(mq);
        WinTerminate(ab);
    };
    std::thread t1(worker, alpha, fa, beta, fb, 0);
    std::thread t2(worker, beta, fb, alpha, fa, 6);
    go = true;
    t1.join();
    t2.join();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(wrong, 0);
    for (const GiveableBuffer& g : giveableBuffers)
        EXPECT_FALSE(g.inUse);
    // The item buffer ended at least as large as the largest request.
    EXPECT_GE(giveableBuffers[0].size, sizeof(WNDPARAMS) + 100 + 149 * 12 + 1);
}
