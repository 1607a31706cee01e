// Windows and messages inside one process: the tree, words, texts,
// geometry against the X server, z-order, message order, threads, timers,
// painting.
#include "wintest.h"
#include "xgrab.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace wintest;

namespace {

// Order of the given windows in an enumeration of parent's children.
std::vector<HWND> OrderAmong(HWND parent, const std::vector<HWND>& of) {
    std::vector<HWND> out;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (std::find(of.begin(), of.end(), h) != of.end())
            out.push_back(h);
    }
    WinEndEnumWindows(e);
    return out;
}

// A field of `xwininfo -id`.
long XwinInfoField(HWND h, const std::string& field) {
    std::string out;
    if (RunCommand({"xwininfo", "-id", std::to_string(h)}, &out) != 0)
        return -1;
    size_t at = out.find(field + ":");
    if (at == std::string::npos)
        return -1;
    return strtol(out.c_str() + at + field.size() + 1, nullptr, 10);
}

// Whether the thread tid of this process waits in poll (as xcb does for
// a reply).
bool InPoll(pid_t tid) {
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long nr = -1;
    if (!(f >> nr))
        return false;
#ifdef SYS_poll
    if (nr == SYS_poll)
        return true;
#endif
    return nr == SYS_ppoll;
}

} // namespace

class WindowTree : public WinTest {};

TEST_F(WindowTree, ClassesWordsAndTexts) {
    HWND top = Make(HWND_DESKTOP, 10, 10, 200, 100, "Top Window");
    ASSERT_NE(top, 0u);
    HWND child = WinCreateWindow(top, WC_STATIC, "static text", WS_VISIBLE | WS_GROUP, 5, 5, 50, 20,
                                 top, HWND_TOP, 42, nullptr, nullptr);
    ASSERT_NE(child, 0u);

    char buf[100];
    EXPECT_EQ(WinQueryClassName(top, sizeof buf, buf), 3);
    EXPECT_STREQ(buf, "Rec");
    WinQueryClassName(child, sizeof buf, buf);
    EXPECT_STREQ(buf, "#5");
    EXPECT_EQ(WinQueryWindowUShort(child, QWS_ID), 42);
    EXPECT_EQ(WinQueryWindowULong(child, QWL_STYLE), WS_VISIBLE | WS_GROUP);
    EXPECT_EQ(WinQueryWindow(child, QW_PARENT, FALSE), top);
    EXPECT_EQ(WinQueryWindow(child, QW_OWNER, FALSE), top);
    EXPECT_EQ(WinQueryWindow(top, QW_PARENT, FALSE), HWND_DESKTOP);
    EXPECT_EQ(WinWindowFromID(top, 42), child);
    EXPECT_TRUE(WinIsChild(child, top));
    EXPECT_FALSE(WinIsChild(top, child));

    EXPECT_EQ(WinQueryWindowText(top, sizeof buf, buf), 10);
    EXPECT_STREQ(buf, "Top Window");
    EXPECT_EQ(WinQueryWindowTextLength(top), 10);
    EXPECT_EQ(WinQueryWindowText(top, 4, buf), 3); // cut to the buffer
    EXPECT_STREQ(buf, "Top");
    ASSERT_TRUE(WinSetWindowText(top, "Renamed"));
    WinQueryWindowText(top, sizeof buf, buf);
    EXPECT_STREQ(buf, "Renamed");
    // Top-level titles are what X clients see.
    std::string out;
    ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(top), "WM_NAME", "_NET_WM_NAME",
                          "WM_CLASS", "_NET_WM_PID"},
                         &out),
              0);
    EXPECT_NE(out.find("WM_NAME(STRING) = \"Renamed\""), std::string::npos) << out;
    EXPECT_NE(out.find("_NET_WM_NAME(UTF8_STRING) = \"Renamed\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Rec\""), std::string::npos) << out;
    EXPECT_NE(out.find("_NET_WM_PID(CARDINAL) = " + std::to_string(getpid())), std::string::npos)
        << out;

    // Class words and the user word with a full pointer.
    EXPECT_TRUE(WinSetWindowULong(top, 4, 0xDEADBEEF));
    EXPECT_EQ(WinQueryWindowULong(top, 4), 0xDEADBEEFu);
    int local = 0;
    EXPECT_TRUE(WinSetWindowPtr(top, QWL_USER, &local));
    EXPECT_EQ(WinQueryWindowPtr(top, QWL_USER), &local);
    EXPECT_FALSE(WinSetWindowULong(top, 8, 1)); // past the class words
    // Frame words belong to frames only.
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "F", 0, 0, 0, 50, 50, 0, HWND_TOP, 0,
                                 nullptr, nullptr);
    EXPECT_TRUE(WinSetWindowUShort(frame, QWS_XRESTORE, 321));
    EXPECT_TRUE(WinSetWindowUShort(frame, QWS_YMINIMIZE, 0xFFFF));
    EXPECT_TRUE(WinSetWindowULong(frame, QWL_HWNDFOCUSSAVE, child));
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_XRESTORE), 321);
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_YMINIMIZE), 0xFFFF);
    EXPECT_EQ(WinQueryWindowULong(frame, QWL_HWNDFOCUSSAVE), child);

    PID pid;
    TID tid;
    ASSERT_TRUE(WinQueryWindowProcess(top, &pid, &tid));
    EXPECT_EQ(pid, PID(getpid()));
    EXPECT_EQ(tid, TID(gettid()));
    EXPECT_FALSE(WinQueryWindowProcess(0x7FFFFFFF, &pid, &tid));
    EXPECT_FALSE(WinIsWindow(hab, 0x7FFFFFFF));
}

TEST_F(WindowTree, CreateParamsAndDestroyOrder) {
    static void* seenCtl;
    static CREATESTRUCT seenCs;
    // The strings of the create structure are good only during WM_CREATE.
    static std::string seenClass;
    PFNWP proc = [](HWND h, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (m == WM_CREATE) {
            seenCtl = mp1;
            seenCs = *static_cast<PCREATESTRUCT>(mp2);
            seenClass = seenCs.pszClass ? seenCs.pszClass : "(null)";
        }
        return RecordProc(h, m, mp1, mp2);
    };
    ASSERT_TRUE(WinRegisterClass(hab, "Creating", proc, 0, 0));
    int ctl = 5;
    HWND top = WinCreateWindow(HWND_DESKTOP, "Creating", "T", 0, 1, 2, 30, 40, 0, HWND_TOP, 9, &ctl,
                               nullptr);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(seenCtl, &ctl);
    EXPECT_EQ(seenCs.id, 9);
    EXPECT_EQ(seenCs.cx, 30);
    EXPECT_EQ(seenCs.cy, 40);
    EXPECT_EQ(seenClass, "Creating");
    EXPECT_EQ(MessagesOf(top), (std::vector<ULONG>{WM_CREATE, WM_SIZE}));

    HWND a = Make(top, 0, 0, 10, 10);
    HWND a1 = Make(a, 0, 0, 5, 5);
    HWND b = Make(top, 10, 0, 10, 10);
    HWND owned =
        WinCreateWindow(HWND_DESKTOP, "Rec", "", 0, 0, 0, 5, 5, top, HWND_TOP, 0, nullptr, nullptr);
    Log().clear();
    ASSERT_TRUE(WinDestroyWindow(top));
    std::vector<HWND> destroys;
    for (const Record& r : Log())
        if (r.msg == WM_DESTROY)
            destroys.push_back(r.hwnd);
    // Owned windows first, then children before their parent (siblings in
    // either order).
    ASSERT_EQ(destroys.size(), 5u);
    auto pos = [&](HWND h) {
        return std::find(destroys.begin(), destroys.end(), h) - destroys.begin();
    };
    EXPECT_EQ(pos(owned), 0);
    EXPECT_EQ(pos(top), 4);
    EXPECT_LT(pos(a1), pos(a));
    EXPECT_LT(pos(b), 4);
    for (HWND h : {top, a, a1, b, owned})
        EXPECT_FALSE(WinIsWindow(hab, h));
    std::string out;
    EXPECT_NE(RunCommand({"xwininfo", "-id", std::to_string(top)}, &out), 0);
}

TEST_F(WindowTree, ObjectWindowsStayOffTheDesktop) {
    HWND obj = WinCreateWindow(HWND_OBJECT, "Rec", "object", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP,
                               0, nullptr, nullptr);
    HWND top = Make(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_NE(obj, 0u);
    EXPECT_EQ(WinQueryWindow(obj, QW_PARENT, FALSE), HWND_OBJECT);
    EXPECT_EQ(OrderAmong(HWND_DESKTOP, {obj, top}), std::vector<HWND>{top});
    EXPECT_EQ(OrderAmong(HWND_OBJECT, {obj, top}), std::vector<HWND>{obj});
    EXPECT_FALSE(WinIsWindowVisible(obj));
    std::string out;
    RunCommand({"xwininfo", "-id", std::to_string(obj)}, &out);
    EXPECT_NE(out.find("IsUnMapped"), std::string::npos) << out;
}

TEST_F(WindowTree, NestedCoordinatesAgreeWithX) {
    struct Case {
        int x, y, cx, cy;
    };
    const Case top{100, 100, 300, 200}, mid{10, 20, 150, 120}, low{5, 7, 30, 40};
    HWND t = Make(HWND_DESKTOP, top.x, top.y, top.cx, top.cy);
    HWND m = Make(t, mid.x, mid.y, mid.cx, mid.cy);
    HWND l = Make(m, low.x, low.y, low.cx, low.cy);
    ASSERT_TRUE(t && m && l);
    const int rootH = 768;
    struct Expect {
        HWND h;
        long absX, absY, w, hgt;
    } cases[] = {
        {t, top.x, rootH - (top.y + top.cy), top.cx, top.cy},
        {m, top.x + mid.x, rootH - (top.y + mid.y + mid.cy), mid.cx, mid.cy},
        {l, top.x + mid.x + low.x, rootH - (top.y + mid.y + low.y + low.cy), low.cx, low.cy},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(XwinInfoField(e.h, "Absolute upper-left X"), e.absX);
        EXPECT_EQ(XwinInfoField(e.h, "Absolute upper-left Y"), e.absY);
        EXPECT_EQ(XwinInfoField(e.h, "Width"), e.w);
        EXPECT_EQ(XwinInfoField(e.h, "Height"), e.hgt);
    }
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(l, &swp));
    EXPECT_EQ(swp.x, low.x);
    EXPECT_EQ(swp.y, low.y);
    POINTL p{0, 0};
    ASSERT_TRUE(WinMapWindowPoints(l, HWND_DESKTOP, &p, 1));
    EXPECT_EQ(p.x, top.x + mid.x + low.x);
    EXPECT_EQ(p.y, top.y + mid.y + low.y);
    RECTL r;
    ASSERT_TRUE(WinQueryWindowRect(m, &r));
    EXPECT_EQ(r.xRight, mid.cx);
    EXPECT_EQ(r.yTop, mid.cy);
    // Sizing the parent keeps children at their distance from its lower left.
    ASSERT_TRUE(WinSetWindowPos(t, 0, 0, 0, top.cx, top.cy + 50, SWP_SIZE));
    EXPECT_EQ(XwinInfoField(m, "Absolute upper-left Y"), rootH - (top.y + mid.y + mid.cy));
    ASSERT_TRUE(WinQueryWindowPos(m, &swp));
    EXPECT_EQ(swp.y, mid.y);
    // From the point: the deepest visible window.
    POINTL at{top.x + mid.x + low.x + 1, top.y + mid.y + low.y + 1};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &at, TRUE, FALSE), l);
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &at, FALSE, FALSE), t);
}

TEST_F(WindowTree, ZOrder) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND b = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND c = Make(HWND_DESKTOP, 0, 0, 10, 10);
    std::vector<HWND> all{a, b, c};
    struct Step {
        HWND w, behind;
        std::vector<HWND> expected;
    } steps[] = {
        {0, 0, {c, b, a}}, {a, HWND_TOP, {a, c, b}}, {c, HWND_BOTTOM, {a, b, c}},
        {a, b, {b, a, c}}, {c, HWND_TOP, {c, b, a}},
    };
    for (const Step& s : steps) {
        if (s.w) {
            ASSERT_TRUE(WinSetWindowPos(s.w, s.behind, 0, 0, 0, 0, SWP_ZORDER));
        }
        EXPECT_EQ(OrderAmong(HWND_DESKTOP, all), s.expected);
    }
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT, FALSE), a);
    EXPECT_EQ(WinQueryWindow(b, QW_PREV, FALSE), c);
    HWND k1 = Make(a, 0, 0, 1, 1), k2 = Make(a, 0, 0, 1, 1);
    EXPECT_EQ(WinQueryWindow(a, QW_TOP, FALSE), k2);
    EXPECT_EQ(WinQueryWindow(a, QW_BOTTOM, FALSE), k1);
}

TEST_F(WindowTree, ShowHideAndAdjustVeto) {
    static bool veto;
    PFNWP proc = [](HWND h, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (m == WM_ADJUSTWINDOWPOS && veto)
            static_cast<PSWP>(mp1)->fs &= ~SWP_HIDE;
        return RecordProc(h, m, mp1, mp2);
    };
    ASSERT_TRUE(WinRegisterClass(hab, "Vetoing", proc, 0, 0));
    HWND w = WinCreateWindow(HWND_DESKTOP, "Vetoing", "", WS_VISIBLE, 0, 0, 20, 20, 0, HWND_TOP, 0,
                             nullptr, nullptr);
    veto = true;
    Log().clear();
    EXPECT_TRUE(WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDE));
    EXPECT_TRUE(WinIsWindowVisible(w));
    EXPECT_EQ(MessagesOf(w), std::vector<ULONG>{WM_ADJUSTWINDOWPOS});
    // Without the adjustment nothing asks the window.
    Log().clear();
    EXPECT_TRUE(WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST));
    EXPECT_FALSE(WinIsWindowVisible(w));
    EXPECT_EQ(MessagesOf(w), std::vector<ULONG>{WM_SHOW});
    veto = false;
    Log().clear();
    EXPECT_TRUE(WinSetWindowPos(w, 0, 30, 40, 50, 60, SWP_SHOW | SWP_MOVE | SWP_SIZE));
    EXPECT_TRUE(WinIsWindowVisible(w));
    EXPECT_EQ(MessagesOf(w), (std::vector<ULONG>{WM_ADJUSTWINDOWPOS, WM_SIZE, WM_MOVE, WM_SHOW}));
    // The X events of these changes do not report them again.
    Log().clear();
    std::string out;
    RunCommand({"xwininfo", "-id", std::to_string(w)}, &out);
    HWND probe = Make(HWND_DESKTOP, 0, 0, 1, 1);
    WinPostMsg(probe, WM_USER + 5, 0, 0);
    ASSERT_TRUE(PumpUntil([&] {
        return !MessagesOf(probe, {WM_CREATE, WM_SIZE, WM_PAINT}).empty();
    }));
    EXPECT_EQ(MessagesOf(w, {WM_PAINT}), std::vector<ULONG>{});
    // A child of a hidden window is not visible, though it has WS_VISIBLE.
    HWND child = Make(w, 0, 0, 5, 5);
    WinShowWindow(w, FALSE);
    EXPECT_TRUE(WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(WinIsWindowVisible(child));
    // Enabling.
    EXPECT_TRUE(WinIsWindowEnabled(child));
    Log().clear();
    WinEnableWindow(child, FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(child));
    EXPECT_EQ(MessagesOf(child), std::vector<ULONG>{WM_ENABLE});
}

TEST_F(WindowTree, ZeroSizeAndFarAway) {
    HWND w = Make(HWND_DESKTOP, 10, 10, 100, 100);
    ASSERT_TRUE(WinSetWindowPos(w, 0, 10336, 50, 0, 0, SWP_SIZE | SWP_MOVE | SWP_NOADJUST));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(swp.x, 10336);
    EXPECT_EQ(swp.y, 50);
    EXPECT_EQ(swp.cx, 0);
    EXPECT_EQ(swp.cy, 0);
    ASSERT_TRUE(WinSetWindowPos(w, 0, 10, 20, 30, 40, SWP_SIZE | SWP_MOVE));
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(swp.cx, 30);
    EXPECT_EQ(swp.cy, 40);
    EXPECT_EQ(XwinInfoField(w, "Absolute upper-left Y"), 768 - (20 + 40));
}

TEST_F(WindowTree, MultWindowPosAppliesEveryRecord) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND b = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND c = Make(HWND_DESKTOP, 0, 0, 10, 10);
    SWP recs[] = {
        {SWP_MOVE | SWP_SIZE, 11, 12, 13, 14, 0, a},
        {SWP_HIDE, 0, 0, 0, 0, 0, b},
        {SWP_ZORDER, 0, 0, 0, 0, HWND_BOTTOM, c},
        {SWP_MOVE, 0, 0, 0, 0, 0, 0x7FFFFFF0}, // gone: the others still apply
    };
    EXPECT_FALSE(WinSetMultWindowPos(hab, recs, 4));
    SWP swp;
    WinQueryWindowPos(a, &swp);
    EXPECT_EQ(std::vector<int>({swp.x, swp.y, swp.cx, swp.cy}), std::vector<int>({14, 13, 12, 11}));
    EXPECT_EQ(XwinInfoField(a, "Width"), 12);
    EXPECT_FALSE(WinIsWindowVisible(b));
    EXPECT_EQ(OrderAmong(HWND_DESKTOP, {a, b, c}).back(), c);
}

class Messages : public WinTest {};

TEST_F(Messages, SentBeforePostedTable) {
    HWND w = Make(HWND_DESKTOP, 0, 0, 10, 10);
    Log().clear();
    WinPostMsg(w, WM_USER + 10, 0, 0);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER + 1, MPFROMLONG(6), 0)), 7u);
    WinPostMsg(w, WM_USER + 11, 0, 0);
    // Sent at once, posted when the loop takes them, in posting order.
    EXPECT_EQ(MessagesOf(w), std::vector<ULONG>{WM_USER + 1});
    Pump();
    EXPECT_EQ(MessagesOf(w, {WM_PAINT}),
              (std::vector<ULONG>{WM_USER + 1, WM_USER + 10, WM_USER + 11}));

    // From another thread: its send is served while the loop waits, before
    // the messages it posted earlier are taken.
    Log().clear();
    std::thread t([w] {
        WinPostMsg(w, WM_USER + 20, 0, 0);
        WinSendMsg(w, WM_USER + 21, 0, 0);
        WinPostMsg(w, WM_USER + 22, 0, 0);
        WinPostMsg(w, WM_USER + 50, 0, 0);
    });
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, WM_USER + 50, WM_USER + 50));
    WinDispatchMsg(hab, &q);
    t.join();
    Pump();
    EXPECT_EQ(MessagesOf(w, {WM_PAINT}),
              (std::vector<ULONG>{WM_USER + 21, WM_USER + 50, WM_USER + 20, WM_USER + 22}));
}

TEST_F(Messages, PeekFiltersAndQuit) {
    HWND a = Make(HWND_DESKTOP, 0, 0, 10, 10);
    HWND b = Make(HWND_DESKTOP, 0, 0, 10, 10);
    Pump();
    WinPostMsg(a, WM_USER + 1, 0, 0);
    WinPostMsg(b, WM_USER + 2, 0, 0);
    WinPostMsg(a, WM_USER + 3, 0, 0);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 2));
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 3));
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 1));
    EXPECT_EQ(q.hwnd, a);
    WinPostMsg(a, WM_QUIT, 0, 0);
    EXPECT_TRUE(WinGetMsg(hab, &q, 0, 0, 0)); // the one still for b
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
    // WM_CLOSE by default ends the loop.
    WinPostMsg(a, WM_CLOSE, 0, 0);
    int n = 0;
    while (WinGetMsg(hab, &q, 0, 0, 0) && ++n < 100)
        WinDispatchMsg(hab, &q);
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
}

TEST_F(Messages, TwoThreadsSendToEachOther) {
    HWND mine = Make(HWND_DESKTOP, 0, 0, 10, 10);
    std::atomic<HWND> theirs{0};
    std::atomic<bool> stop{false};
    std::atomic<unsigned long> theirSum{0};
    std::thread t([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        HWND w = WinCreateWindow(HWND_DESKTOP, "Rec", "", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr,
                                 nullptr);
        theirs = w;
        unsigned long sum = 0;
        for (int i = 0; i < 200; ++i)
            sum += LONGFROMMR(WinSendMsg(mine, WM_USER + 1, MPFROMLONG(i), 0));
        theirSum = sum;
        QMSG m;
        while (!stop && WinPeekMsg(h, &m, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(h, &m);
        // Keep serving until the other side is done.
        while (!stop) {
            if (WinPeekMsg(h, &m, 0, 0, 0, PM_REMOVE))
                WinDispatchMsg(h, &m);
            else
                std::this_thread::yield();
        }
        WinDestroyMsgQueue(q);
    });
    ASSERT_TRUE(WaitFor([&] { return theirs != 0; }));
    unsigned long sum = 0;
    for (int i = 0; i < 200; ++i)
        sum += LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(i), 0));
    ASSERT_TRUE(PumpUntil([&] { return theirSum != 0; }));
    stop = true;
    t.join();
    unsigned long expected = 200 * 199 / 2 + 200;
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(theirSum.load(), expected);
}

TEST_F(Messages, SendToAHungThreadOfThisProcessIsBounded) {
    // The other thread's window answers until the thread stops serving its
    // queue (as in a procedure that never returns).
    std::atomic<HWND> theirs{0};
    std::mutex m;
    std::condition_variable cv;
    bool hang = false, hung = false, wake = false, done = false;
    std::thread t([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        theirs = WinCreateWindow(HWND_DESKTOP, "Rec", "", 0, 0, 0, 5, 5, 0, HWND_TOP, 0, nullptr,
                                 nullptr);
        QMSG msg;
        for (;;) {
            {
                std::unique_lock<std::mutex> g(m);
                if (done)
                    break;
                if (hang && !wake) {
                    hung = true;
                    cv.notify_all();
                    cv.wait(g, [&] { return wake || done; });
                }
            }
            if (WinPeekMsg(h, &msg, 0, 0, 0, PM_REMOVE))
                WinDispatchMsg(h, &msg);
            else
                std::this_thread::yield();
        }
        WinDestroyWindow(theirs);
        WinDestroyMsgQueue(q);
    });
    auto release = [&](bool& flag) {
        {
            std::lock_guard<std::mutex> g(m);
            flag = true;
        }
        cv.notify_all();
    };
    ASSERT_TRUE(WaitFor([&] { return theirs != 0; }));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0)), 2u);
    bool inWait;
    {
        std::unique_lock<std::mutex> g(m);
        hang = true;
        inWait = cv.wait_for(g, 10s, [&] { return hung; });
    }
    if (!inWait) {
        release(done);
        t.join();
        FAIL() << "the thread did not stop serving";
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(1), 0), nullptr);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 2900ms) << "the send waits for its time-out";
    EXPECT_LT(took, 4500ms) << "a send to a hung thread must end";
    // Woken, the thread answers again.
    release(wake);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(5), 0)), 6u);
    release(done);
    t.join();
}

TEST_F(Messages, BroadcastToChildren) {
    HWND top = Make(HWND_DESKTOP, 0, 0, 50, 50);
    HWND a = Make(top, 0, 0, 5, 5), b = Make(top, 0, 0, 5, 5), a1 = Make(a, 0, 0, 1, 1);
    Log().clear();
    WinBroadcastMsg(top, WM_USER + 7, 0, 0, BMSG_SEND);
    EXPECT_EQ(MessagesOf(a), std::vector<ULONG>{WM_USER + 7});
    EXPECT_EQ(MessagesOf(b), std::vector<ULONG>{WM_USER + 7});
    EXPECT_TRUE(MessagesOf(a1).empty());
    Log().clear();
    WinBroadcastMsg(top, WM_USER + 8, 0, 0, BMSG_POST | BMSG_DESCENDANTS);
    EXPECT_TRUE(MessagesOf(a1).empty());
    Pump();
    EXPECT_EQ(MessagesOf(a1, {WM_PAINT}), std::vector<ULONG>{WM_USER + 8});
}

TEST_F(Messages, TimersFire) {
    HWND w = Make(HWND_DESKTOP, 0, 0, 10, 10);
    Pump();
    ASSERT_EQ(WinStartTimer(hab, w, 3, 30), 3);
    auto start = std::chrono::steady_clock::now();
    int got = 0;
    QMSG q;
    while (got < 3 && std::chrono::steady_clock::now() - start < 5s) {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
        if (q.msg == WM_TIMER) {
            EXPECT_EQ(q.hwnd, w);
            EXPECT_EQ(SHORT1FROMMP(q.mp1), 3);
            ++got;
        }
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(got, 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 85ms);
    ASSERT_TRUE(WinStopTimer(hab, w, 3));
    USHORT id = WinStartTimer(hab, 0, 0, 10);
    EXPECT_GT(id, TID_USERMAX);
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, WM_TIMER, WM_TIMER));
    EXPECT_EQ(q.hwnd, 0u);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), id);
    WinStopTimer(hab, 0, id);
    // A stopped timer is quiet.
    WinPostMsg(w, WM_USER + 1, 0, 0);
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(Messages, PaintAfterInvalidationAndExpose) {
    static RECTL painted;
    static int paints;
    PFNWP proc = [](HWND h, ULONG m, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (m == WM_PAINT) {
            ++paints;
            HPS hps = WinBeginPaint(h, 0, &painted);
            RECTL all{0, 0, 40, 30};
            WinFillRect(hps, &all, CLR_RED);
            WinEndPaint(hps);
            return 0;
        }
        return RecordProc(h, m, mp1, mp2);
    };
    ASSERT_TRUE(WinRegisterClass(hab, "Painter", proc, 0, 0));
    HWND w = WinCreateWindow(HWND_DESKTOP, "Painter", "", WS_VISIBLE, 0, 0, 40, 30, 0, HWND_TOP, 0,
                             nullptr, nullptr);
    // The server's first Expose.
    ASSERT_TRUE(PumpUntil([] { return paints >= 1; }));
    paints = 0;
    RECTL r{5, 6, 10, 12};
    WinInvalidateRect(w, &r, FALSE);
    WinUpdateWindow(w);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(std::vector<LONG>({painted.xLeft, painted.yBottom, painted.xRight, painted.yTop}),
              std::vector<LONG>({5, 6, 10, 12}));
    // Paint waits while updates are off.
    WinEnableWindowUpdate(w, FALSE);
    WinInvalidateRect(w, nullptr, FALSE);
    Pump();
    EXPECT_EQ(paints, 1);
    WinEnableWindowUpdate(w, TRUE);
    EXPECT_EQ(paints, 2);
    // The pixels are on the screen.
    std::string out;
    std::string file = TempDir() + "/w.xwd";
    ASSERT_EQ(RunCommand({"xwd", "-silent", "-id", std::to_string(w), "-out", file}, &out), 0);
    ASSERT_EQ(
        RunCommand({"sh", "-c", "xwdtopnm '" + file + "' 2>/dev/null | pnmtoplainpnm | sed -n 4p"},
                   &out),
        0);
    EXPECT_EQ(out.substr(0, 8), "255 0 0 ") << out;
}

// A thread of this process that holds the server grabbed reads windows
// of this process before it lets go; the first paint of a window on another
// thread, which waits for the server, must not keep them from it.
TEST_F(Messages, AFirstPaintWaitingForTheServerLeavesTheWindowsReadable) {
    HWND mine = Make(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_NE(mine, 0u);
    std::atomic<HWND> theirs{0};
    std::atomic<bool> go{false}, painted{false};
    std::atomic<pid_t> painter{0};
    std::thread t([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        // Hidden: nothing paints it before the grab.
        HWND w = WinCreateWindow(HWND_DESKTOP, "Rec", "", 0, 0, 0, 20, 20, 0, HWND_TOP, 0, nullptr,
                                 nullptr);
        theirs = w;
        WaitFor([&] { return go.load(); }, 20s);
        painter = pid_t(syscall(SYS_gettid));
        HPS hps = WinBeginPaint(w, 0, nullptr);
        WinEndPaint(hps);
        painted = hps != 0;
        WinDestroyWindow(w);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    ASSERT_TRUE(WaitFor([&] { return theirs != 0; }));
    pmtest::ServerGrab grab;
    bool grabbed = grab.Take();
    go = true;
    EXPECT_TRUE(grabbed);
    // The painter waits for the server in its first paint.
    bool waiting = WaitFor([&] { return painter != 0 && InPoll(painter); }, 10s);
    EXPECT_TRUE(waiting);
    std::atomic<HWND> parent{0};
    std::thread reader([&] { parent = WinQueryWindow(mine, QW_PARENT, FALSE); });
    EXPECT_TRUE(WaitFor([&] { return parent != 0; }, 5s)) << "a window of this process was "
                                                             "not readable while the server "
                                                             "was grabbed";
    grab.Release();
    reader.join();
    EXPECT_EQ(parent, HWND_DESKTOP);
    EXPECT_TRUE(WaitFor([&] { return painted.load(); }, 10s));
    t.join();
}

TEST_F(Messages, MsgSemWaitTimesOutAndServesSends) {
    HWND w = Make(HWND_DESKTOP, 0, 0, 10, 10);
    static ULONG sem = 0;
    ASSERT_EQ(DosSemSet(&sem), 0);
    Pump();
    Log().clear();
    WinPostMsg(w, WM_USER + 60, 0, 0);
    std::atomic<bool> sent{false};
    std::thread t([&] {
        WinSendMsg(w, WM_USER + 61, 0, 0);
        sent = true;
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinMsgSemWait(&sem, 300), ERROR_SEM_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    t.join();
    EXPECT_TRUE(sent);
    // The send ran during the wait; the posted message still waits.
    EXPECT_EQ(MessagesOf(w), std::vector<ULONG>{WM_USER + 61});
    Pump();
    EXPECT_EQ(MessagesOf(w, {WM_PAINT}), (std::vector<ULONG>{WM_USER + 61, WM_USER + 60}));

    // A clear by another thread ends the wait early.
    std::thread clearer([] {
        std::this_thread::sleep_for(50ms);
        DosSemClear(&sem);
    });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(WinMsgSemWait(&sem, 20000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    clearer.join();
    EXPECT_EQ(WinMsgSemWait(nullptr, 10), ERROR_INVALID_HANDLE);
}
