// The switch list: one list for the whole desktop, the entries of
// FCF_TASKLIST frames, and switching to an entry's window.
#include "frames.h"

#include <csignal>
#include <unistd.h>

using namespace framestest;

namespace {

bool Minimized(HWND f) {
    return (WinQueryWindowULong(f, QWL_STYLE) & WS_MINIMIZED) != 0;
}

class SwitchList : public FrameTest {
  protected:
    std::vector<SWENTRY> Entries() {
        ULONG n = WinQuerySwitchList(hab, nullptr, 0);
        std::vector<char> buf(sizeof(SWBLOCK) + (n + 4) * sizeof(SWENTRY));
        auto* b = reinterpret_cast<PSWBLOCK>(buf.data());
        WinQuerySwitchList(hab, b, ULONG(buf.size()));
        return std::vector<SWENTRY>(b->aswentry, b->aswentry + b->cswentry);
    }
    bool HasTitle(const std::string& title) {
        for (const SWENTRY& e : Entries())
            if (title == e.swctl.szSwtitle)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SwitchList, EntriesAreAddedChangedQueriedAndRemoved) {
    SWCNTRL s{};
    s.hwnd = 0;
    s.idProcess = PID(getpid());
    s.uchVisibility = SWL_VISIBLE;
    s.fbJump = SWL_JUMPABLE;
    // A title longer than MAXNAMEL is cut.
    std::string longTitle(70, 'x');
    snprintf(s.szSwtitle, sizeof s.szSwtitle, "%s", longTitle.c_str());
    HSWITCH a = WinAddSwitchEntry(&s);
    snprintf(s.szSwtitle, sizeof s.szSwtitle, "Second");
    HSWITCH b = WinAddSwitchEntry(&s);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    SWCNTRL q{};
    ASSERT_EQ(WinQuerySwitchEntry(a, &q), 0);
    EXPECT_EQ(std::string(q.szSwtitle), std::string(MAXNAMEL, 'x'));
    EXPECT_EQ(q.uchVisibility, SWL_VISIBLE);
    EXPECT_EQ(q.fbJump, SWL_JUMPABLE);
    EXPECT_EQ(q.idProcess, PID(getpid()));
    snprintf(s.szSwtitle, sizeof s.szSwtitle, "Renamed");
    ASSERT_EQ(WinChangeSwitchEntry(b, &s), 0);
    EXPECT_TRUE(HasTitle("Renamed"));
    EXPECT_FALSE(HasTitle("Second"));
    EXPECT_EQ(WinQuerySwitchHandle(0, PID(getpid())), a);
    EXPECT_EQ(WinRemoveSwitchEntry(a), 0);
    EXPECT_EQ(WinRemoveSwitchEntry(a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WinQuerySwitchEntry(a, &q), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WinChangeSwitchEntry(a, &s), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WinSwitchToProgram(a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WinRemoveSwitchEntry(b), 0);
}

TEST_F(SwitchList, ATaskListFrameOfAnotherProcessHasAnEntryThatBringsItToTheFront) {
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    HWND f = peer.Std(kStd | FCF_TASKLIST, "Listed", 150, 160, 240, 180);
    ASSERT_NE(f, 0u);
    HSWITCH h = WinQuerySwitchHandle(f, 0);
    ASSERT_NE(h, 0u);
    SWCNTRL q{};
    ASSERT_EQ(WinQuerySwitchEntry(h, &q), 0);
    EXPECT_EQ(std::string(q.szSwtitle), "Listed");
    EXPECT_EQ(q.hwnd, f);
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(f, &pid, &tid));
    EXPECT_EQ(q.idProcess, pid);
    // A frame of this process in front of it, then the peer's minimized.
    HWND mine = Std(kStd, "Mine", nullptr, 100, 100, 300, 250);
    ASSERT_NE(mine, 0u);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MINIMIZE));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, mine));
    ASSERT_EQ(WinSwitchToProgram(h), 0);
    EXPECT_TRUE(
        PumpUntil([&] { return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == f && !Minimized(f); }));
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP, FALSE), f);
    // The entry follows the title, and goes with the frame's process.
    ASSERT_EQ(peer.Ask("ping"), "pong");
    peer.p.CloseInput();
    EXPECT_TRUE(WaitFor([&] {
        for (const SWENTRY& e : Entries())
            if (e.swctl.hwnd == f)
                return false;
        return true;
    }));
}

TEST_F(SwitchList, TheEntryOfAProgramThatDiedIsLeftOut) {
    FramePeer peer;
    ASSERT_TRUE(peer.Start());
    HWND f = peer.Std(kStd | FCF_TASKLIST, "Doomed", 150, 160, 240, 180);
    ASSERT_NE(f, 0u);
    const ULONG before = WinQuerySwitchList(hab, nullptr, 0);
    ASSERT_GE(before, 1u);
    // Killed, it removes nothing itself; its window goes with its connection.
    peer.p.Kill(SIGKILL);
    ASSERT_EQ(peer.p.Wait(10s), 128 + SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, f); }));
    for (const SWENTRY& e : Entries())
        EXPECT_NE(e.swctl.hwnd, f);
    EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), before - 1);
}
