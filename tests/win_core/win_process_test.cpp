// Windows and messages across processes: texts, words, sends both ways,
// dead and hung receivers, adjusting another process's window, idle CPU.
#include "wintest.h"

#include <csignal>
#include <fstream>

using namespace wintest;

namespace {} // namespace

class Processes : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(peer.Start());
    }
    Peer peer;
};

TEST_F(Processes, TextsWordsAndTreeOfAnotherProcess) {
    HWND p = peer.Create(0, "frame", "Peer_Title", 20, 30, 200, 100);
    ASSERT_NE(p, 0u);
    HWND kid = peer.Create(p, "Peer", "kid", 1, 2, 3, 4);
    char buf[100];
    EXPECT_EQ(WinQueryWindowText(p, sizeof buf, buf), 10);
    EXPECT_STREQ(buf, "Peer_Title");
    EXPECT_EQ(WinQueryWindowTextLength(p), 10);
    EXPECT_EQ(WinQueryWindowText(p, 5, buf), 4);
    EXPECT_STREQ(buf, "Peer");
    WinQueryClassName(p, sizeof buf, buf);
    EXPECT_STREQ(buf, "#1");
    WinQueryClassName(kid, sizeof buf, buf);
    EXPECT_STREQ(buf, "Peer");
    EXPECT_EQ(WinQueryWindow(kid, QW_PARENT, FALSE), p);
    EXPECT_EQ(WinQueryWindowUShort(kid, QWS_ID), 7);
    PID pid;
    TID tid;
    ASSERT_TRUE(WinQueryWindowProcess(p, &pid, &tid));
    EXPECT_EQ(pid, PID(peer.p.Pid()));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(kid, &swp));
    EXPECT_EQ(std::vector<int>({swp.x, swp.y, swp.cx, swp.cy}), std::vector<int>({1, 2, 3, 4}));

    ASSERT_TRUE(WinSetWindowText(p, "Renamed"));
    WinQueryWindowText(p, sizeof buf, buf);
    EXPECT_STREQ(buf, "Renamed");
    // The frame words are shared.
    ASSERT_TRUE(WinSetWindowUShort(p, QWS_CXRESTORE, 555));
    EXPECT_EQ(peer.Ask("word " + Hex(p) + " 16"), "word 555");
    EXPECT_EQ(WinQueryWindowUShort(p, QWS_CXRESTORE), 555);
    // Styles too, both ways.
    ULONG style = WinQueryWindowULong(p, QWL_STYLE);
    ASSERT_TRUE(WinSetWindowULong(p, QWL_STYLE, style | WS_MAXIMIZED));
    EXPECT_TRUE(WinQueryWindowULong(p, QWL_STYLE) & WS_MAXIMIZED);
}

TEST_F(Processes, SendsBothWaysWithoutDeadlock) {
    HWND mine = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND theirs = peer.Create(0, "Peer", "p", 0, 0, 10, 10);
    ASSERT_NE(theirs, 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(9), 0)), 10u);
    // The peer sends back to us while we wait for its answer.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 2, MPFROMHWND(mine), 0)), 42u);
    // Both send to each other at once, many times.
    ASSERT_TRUE(peer.Write("sendloop " + Hex(mine) + " 300"));
    unsigned long sum = 0;
    for (int i = 0; i < 300; ++i)
        sum += LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(i), 0));
    EXPECT_EQ(sum, 300u * 299 / 2 + 300);
    std::string line;
    ASSERT_TRUE(PumpUntil([&] { return peer.ReadLine(line, 20ms); }));
    EXPECT_EQ(line, "sum " + std::to_string(300 * 299 / 2 + 300));
    // Posted messages arrive in order after the sent ones.
    WinPostMsg(theirs, WM_USER + 30, 0, 0);
    WinPostMsg(theirs, WM_USER + 31, 0, 0);
    EXPECT_EQ(peer.Ask("ping"), "pong");
    std::string log = peer.Ask("log " + Hex(theirs));
    EXPECT_NE(log.find(std::to_string(WM_USER + 30) + " " + std::to_string(WM_USER + 31)),
              std::string::npos)
        << log;
}

TEST_F(Processes, SendToKilledProcessReturnsAtOnce) {
    HWND theirs = peer.Create(0, "Peer", "p", 0, 0, 10, 10);
    ASSERT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0)), 2u);
    peer.p.Kill(SIGKILL);
    peer.p.Wait();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(WinPostMsg(theirs, WM_USER + 1, 0, 0));
}

TEST_F(Processes, SendToHungProcessTimesOut) {
    HWND theirs = peer.Create(0, "Peer", "p", 0, 0, 10, 10);
    ASSERT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0)), 2u);
    ASSERT_EQ(peer.Ask("hang 6000"), "hanging");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    // Further sends fail fast until it answers again.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 10s));
    EXPECT_EQ(line, "woke");
    EXPECT_EQ(peer.Ask("ping"), "pong");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(5), 0)), 6u);
}

TEST_F(Processes, AdjustOfAnotherProcessCanVetoHide) {
    HWND theirs = peer.Create(0, "Peer", "p", 0, 0, 10, 10);
    HWND other = peer.Create(0, "Peer", "q", 0, 0, 10, 10);
    HWND mine = Make(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_EQ(peer.Ask("vetohide 1"), "ok");
    EXPECT_TRUE(WinSetWindowPos(theirs, 0, 0, 0, 0, 0, SWP_HIDE));
    EXPECT_TRUE(WinIsWindowVisible(theirs));
    SWP recs[] = {
        {SWP_HIDE, 0, 0, 0, 0, 0, theirs},
        {SWP_HIDE | SWP_NOADJUST, 0, 0, 0, 0, 0, other},
        {SWP_HIDE, 0, 0, 0, 0, 0, mine},
        {SWP_MOVE | SWP_SIZE, 30, 40, 50, 60, 0, theirs},
    };
    EXPECT_TRUE(WinSetMultWindowPos(hab, recs, 4));
    EXPECT_TRUE(WinIsWindowVisible(theirs));
    EXPECT_FALSE(WinIsWindowVisible(other));
    EXPECT_FALSE(WinIsWindowVisible(mine));
    EXPECT_EQ(recs[0].fs & SWP_HIDE, 0);
    SWP swp;
    WinQueryWindowPos(theirs, &swp);
    EXPECT_EQ(std::vector<int>({swp.x, swp.y, swp.cx, swp.cy}), std::vector<int>({60, 50, 40, 30}));
    // The owner hears of the change of its window from the X server.
    ASSERT_EQ(peer.Ask("vetohide 0"), "ok");
    std::string log;
    EXPECT_TRUE(WaitFor([&] {
        log = peer.Ask("log " + Hex(theirs));
        return log.find(" " + std::to_string(WM_SIZE)) != std::string::npos &&
               log.find(" " + std::to_string(WM_MOVE)) != std::string::npos;
    }));
    EXPECT_NE(log.find(std::to_string(WM_ADJUSTWINDOWPOS)), std::string::npos) << log;
}

TEST_F(Processes, IdleProgramUsesNoCpu) {
    HWND theirs = peer.Create(0, "Peer", "idle", 0, 0, 50, 50);
    ASSERT_NE(theirs, 0u);
    EXPECT_EQ(peer.Ask("ping"), "pong");
    long used = IdleTicks(peer.p.Pid());
    ASSERT_GE(used, 0);
    EXPECT_LE(used, 1) << "ticks used while idle";
}

TEST_F(Processes, TextQueryFillsAGivenSegment) {
    HWND theirs = peer.Create(0, "Peer", "Segment_Text", 0, 0, 10, 10);
    ASSERT_NE(theirs, 0u);
    const USHORT maxLength = 100;
    SEL sel = 0, given = 0;
    ASSERT_EQ(DosAllocSeg(sizeof(WNDPARAMS) + maxLength + 1, &sel, SEG_GIVEABLE), 0);
    ASSERT_EQ(DosGiveSeg(sel, PID(peer.p.Pid()), &given), 0);
    auto* wp = static_cast<WNDPARAMS*>(MAKEP(given, 0));
    memset(wp, 0, sizeof *wp);
    wp->fsStatus = WPM_TEXT;
    wp->cchText = maxLength;
    wp->pszText = reinterpret_cast<PSZ>(wp) + sizeof(WNDPARAMS);
    wp->pszText[0] = '\0';
    EXPECT_TRUE(WinSendMsg(theirs, WM_QUERYWINDOWPARAMS, wp, 0));
    EXPECT_STREQ(wp->pszText, "Segment_Text");
    EXPECT_EQ(wp->cchText, 12);
    DosFreeSeg(sel);
}
