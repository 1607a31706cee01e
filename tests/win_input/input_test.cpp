// Keyboard and mouse messages from real input, the hook and hot keys, key
// states, capture, pointers, system values and the alarm.
#include "input.h"

#include <thread>

using namespace inputtest;

namespace {

struct KeyCase {
    const char* xdo; // what xdotool types
    USHORT chr, vk;
    UCHAR scan;
    USHORT shift; // KC_ shift flags expected
};

const KeyCase kKeys[] = {
    {"a", 'a', 0, 0x1E, 0},
    {"z", 'z', 0, 0x2C, 0},
    {"shift+a", 'A', 0, 0x1E, KC_SHIFT},
    {"shift+1", '!', 0, 0x02, KC_SHIFT},
    {"Return", 0x0D, VK_NEWLINE, 0x1C, 0},
    {"Escape", 0x1B, VK_ESC, 0x01, 0},
    {"space", ' ', VK_SPACE, 0x39, 0},
    {"Left", 0, VK_LEFT, 0x4B, 0},
    {"Up", 0, VK_UP, 0x48, 0},
    {"Right", 0, VK_RIGHT, 0x4D, 0},
    {"Down", 0, VK_DOWN, 0x50, 0},
    {"F1", 0, VK_F1, 0x3B, 0},
};

std::vector<Got> CharsWithScan(HWND hwnd, UCHAR scan) {
    std::vector<Got> out;
    for (const Got& g : GotOf(hwnd, WM_CHAR))
        if (UCHAR(g.mp1 >> 24) == scan)
            out.push_back(g);
    return out;
}

} // namespace

TEST_F(InputTest, TypedKeysArriveAsCharMessagesDownAndUp) {
    HWND w = MakeIn(10, 10, 200, 100);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), w);
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.xdo);
        {
            std::lock_guard<std::mutex> g(LogMutex());
            Gots().clear();
        }
        ASSERT_TRUE(Xdo({"key", k.xdo}));
        ASSERT_TRUE(PumpUntil([&] { return CharsWithScan(w, k.scan).size() >= 2; }));
        std::vector<Got> v = CharsWithScan(w, k.scan);
        const Got& down = v[0];
        const Got& up = v[1];
        USHORT fs = USHORT(down.mp1);
        EXPECT_EQ(fs & KC_KEYUP, 0);
        EXPECT_NE(USHORT(up.mp1) & KC_KEYUP, 0);
        EXPECT_NE(fs & KC_SCANCODE, 0);
        EXPECT_EQ(fs & (KC_SHIFT | KC_CTRL | KC_ALT), k.shift);
        EXPECT_EQ((fs & KC_CHAR) != 0, k.chr != 0);
        EXPECT_EQ((fs & KC_VIRTUALKEY) != 0, k.vk != 0);
        EXPECT_EQ(UCHAR(down.mp1 >> 16), 1) << "repeat count";
        EXPECT_EQ(USHORT(down.mp2), k.chr);
        EXPECT_EQ(USHORT(down.mp2 >> 16), k.vk);
        EXPECT_EQ(USHORT(up.mp2 >> 16), k.vk);
    }
}

TEST_F(InputTest, ButtonsGoToTheWindowUnderThePointerAndDoubleClick) {
    HWND a = MakeIn(0, 0, 100, 100);
    HWND b = MakeIn(200, 0, 100, 100);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(MoveTo(230, 40));
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "50", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(b, WM_BUTTON1UP).size() >= 2; }));
    ASSERT_EQ(GotOf(b, WM_BUTTON1DOWN).size(), 1u);
    ASSERT_EQ(GotOf(b, WM_BUTTON1DBLCLK).size(), 1u);
    Got d = GotOf(b, WM_BUTTON1DOWN)[0];
    EXPECT_EQ(SHORT(d.mp1), 30);
    EXPECT_EQ(SHORT(d.mp1 >> 16), 40);
    EXPECT_TRUE(GotOf(a, WM_BUTTON1DOWN).empty());
    // The right button is button 2.
    ASSERT_TRUE(Xdo({"click", "3"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(b, WM_BUTTON2UP).size() == 1; }));
    EXPECT_FALSE(GotOf(b, WM_MOUSEMOVE).empty());
}

TEST_F(InputTest, CaptureSendsButtonsOverAnotherWindowToTheCaptureWindow) {
    HWND a = MakeIn(0, 0, 100, 100);
    HWND b = MakeIn(200, 0, 100, 100);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(MoveTo(250, 50));
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, a));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), a);
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(a, WM_BUTTON1UP).size() == 1; }));
    Got d = GotOf(a, WM_BUTTON1DOWN).at(0);
    EXPECT_EQ(SHORT(d.mp1), 250) << "in a's coordinates, outside it";
    EXPECT_TRUE(GotOf(b, WM_BUTTON1DOWN).empty());
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP, FALSE), 0u);
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(PumpUntil([&] { return GotOf(b, WM_BUTTON1UP).size() == 1; }));
    EXPECT_EQ(GotOf(a, WM_BUTTON1DOWN).size(), 1u);
}

TEST_F(InputTest, SetPointerPosIsWhatXdotoolReports) {
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 123, 45));
    std::string out;
    ASSERT_TRUE(Xdo({"getmouselocation"}, &out));
    int x = -1, y = -1;
    ASSERT_EQ(sscanf(out.c_str(), "x:%d y:%d", &x, &y), 2) << out;
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, h - 1 - 45);
    ASSERT_TRUE(Xdo({"mousemove", "300", std::to_string(h - 1 - 200)}));
    POINTL p{};
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &p));
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
}

namespace {

std::mutex hookMutex;
std::vector<QMSG> hookSeen;
BOOL RecordingHook(HAB, PQMSG q, USHORT) {
    std::lock_guard<std::mutex> g(hookMutex);
    hookSeen.push_back(*q);
    return FALSE;
}
// Keys with a scan code seen by the hook, down only.
std::vector<QMSG> HookedDowns(UCHAR scan) {
    std::lock_guard<std::mutex> g(hookMutex);
    std::vector<QMSG> out;
    for (const QMSG& q : hookSeen)
        if (q.msg == WM_CHAR && UCHAR(LONGFROMMP(q.mp1) >> 24) == scan &&
            !(SHORT1FROMMP(q.mp1) & KC_KEYUP))
            out.push_back(q);
    return out;
}

// An xev window with the focus: the foreign client the keys are typed into.
class ForeignFocus : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        {
            std::lock_guard<std::mutex> g(hookMutex);
            hookSeen.clear();
        }
        Process::Options o;
        o.captureOutput = true;
        ASSERT_TRUE(xev.Start({"xev", "-geometry", "200x200+400+100", "-event", "keyboard"}, o));
        ASSERT_TRUE(WaitFor([&] {
            std::string out;
            if (!Xdo({"search", "--name", "^Event Tester$"}, &out))
                return false;
            xevWin = HWND(strtoul(out.c_str(), nullptr, 10));
            return xevWin != 0 && WinIsWindowVisible(xevWin);
        }));
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, xevWin));
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), xevWin);
    }
    void TearDown() override {
        xev.Kill();
        InputTest::TearDown();
    }
    // Waits until xev reports a key press of the keysym.
    bool XevSaw(const std::string& keysym) {
        return WaitFor([&] {
            Pump();
            return xev.Output().find("keysym " + keysym) != std::string::npos;
        });
    }
    Process xev;
    HWND xevWin = 0;
};

} // namespace

TEST_F(ForeignFocus, HookSeesKeysTypedIntoAForeignWindow) {
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    ASSERT_TRUE(Xdo({"key", "q"}));
    ASSERT_TRUE(PumpUntil([] { return HookedDowns(0x10).size() == 1; }));
    QMSG q = HookedDowns(0x10)[0];
    EXPECT_EQ(CHARMSG_CHR(q.mp2), 'q');
    EXPECT_EQ(q.hwnd, xevWin);
    EXPECT_TRUE(XevSaw("0x71, q"));
    EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    // A second release changes nothing and is refused.
    EXPECT_FALSE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    ASSERT_TRUE(Xdo({"key", "w"}));
    EXPECT_TRUE(XevSaw("0x77, w"));
    Pump();
    EXPECT_TRUE(HookedDowns(0x11).empty()) << "a released hook sees nothing";
}

// The hook is the process's: a helper thread with a queue of its own
// releases it and sets it again around some work (as the blanking thread
// does), and it goes on running once an event, from the thread where it
// ran before; the thread that set it first releases it at the end.
TEST_F(ForeignFocus, AHookReleasedAndSetAgainByAnotherThreadStaysWhereItRan) {
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    BOOL released = FALSE, setAgain = FALSE;
    std::thread helper([&] {
        HAB habHelper = WinInitialize(0);
        HMQ hmqHelper = WinCreateMsgQueue(habHelper, 0);
        released = WinReleaseHook(habHelper, 0, HK_INPUT, AsPfn(RecordingHook), 0);
        setAgain = WinSetHook(habHelper, 0, HK_INPUT, AsPfn(RecordingHook), 0);
        // The helper's queue ends without being served: a hook on it
        // would see nothing (and go with it).
        WinDestroyMsgQueue(hmqHelper);
        WinTerminate(habHelper);
    });
    helper.join();
    EXPECT_TRUE(released);
    EXPECT_TRUE(setAgain);
    ASSERT_TRUE(Xdo({"key", "q"}));
    ASSERT_TRUE(PumpUntil([] { return HookedDowns(0x10).size() >= 1; }));
    EXPECT_TRUE(XevSaw("0x71, q"));
    Pump();
    EXPECT_EQ(HookedDowns(0x10).size(), 1u) << "the hook runs once an event";
    EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    EXPECT_FALSE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
}

TEST_F(ForeignFocus, HotKeyReachesTheHookAndNotTheFocusedWindowAlsoWithNumLock) {
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    ASSERT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', TRUE));
    for (int numLock = 0; numLock < 2; ++numLock) {
        SCOPED_TRACE(numLock ? "NumLock on" : "NumLock off");
        if (numLock) {
            ASSERT_TRUE(Xdo({"key", "Num_Lock"}));
            ASSERT_TRUE(WaitFor([] { return (WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1); }));
        }
        ASSERT_TRUE(Xdo({"key", "ctrl+shift+l"}));
        ASSERT_TRUE(PumpUntil([&] { return HookedDowns(0x26).size() == size_t(numLock + 1); }));
        QMSG q = HookedDowns(0x26).back();
        EXPECT_EQ(SHORT1FROMMP(q.mp1) & (KC_CTRL | KC_SHIFT), KC_CTRL | KC_SHIFT);
        // A key typed after it reaches xev; the hot key before it did not.
        ASSERT_TRUE(Xdo({"key", numLock ? "y" : "x"}));
        EXPECT_TRUE(XevSaw(numLock ? "0x79, y" : "0x78, x"));
        std::string seen = xev.Output();
        EXPECT_EQ(seen.find("0x6c, l"), std::string::npos) << seen;
        EXPECT_EQ(seen.find("0x4c, L"), std::string::npos) << seen;
    }
    EXPECT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', FALSE));
    EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
}

// A grabbed chord pressed and let go in one burst: the hook hears every
// release, so the keys after it carry only their own shift state.
TEST_F(ForeignFocus, AFastGrabbedChordLeavesNoModifierHeld) {
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    ASSERT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT | KC_ALT, 0, 'x', TRUE));
    ASSERT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', TRUE));
    const UCHAR scanX = 0x2D, scanL = 0x26, scanY = 0x15;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Xdo({"key", "ctrl+shift+alt+x"}));
        ASSERT_TRUE(PumpUntil([&] { return HookedDowns(scanX).size() == size_t(round + 1); }));
        EXPECT_EQ(SHORT1FROMMP(HookedDowns(scanX).back().mp1) & (KC_CTRL | KC_SHIFT | KC_ALT),
                  KC_CTRL | KC_SHIFT | KC_ALT);
        ASSERT_TRUE(Xdo({"key", "ctrl+shift+l"}));
        ASSERT_TRUE(PumpUntil([&] { return HookedDowns(scanL).size() == size_t(round + 1); }));
        EXPECT_EQ(SHORT1FROMMP(HookedDowns(scanL).back().mp1) & (KC_CTRL | KC_SHIFT | KC_ALT),
                  KC_CTRL | KC_SHIFT)
            << "Alt was let go with the chord";
        ASSERT_TRUE(Xdo({"key", "y"}));
        ASSERT_TRUE(PumpUntil([&] { return HookedDowns(scanY).size() == size_t(round + 1); }));
        EXPECT_EQ(SHORT1FROMMP(HookedDowns(scanY).back().mp1) & (KC_CTRL | KC_SHIFT | KC_ALT), 0);
    }
    EXPECT_TRUE(XevSaw("0x79, y"));
    std::string seen = xev.Output();
    EXPECT_EQ(seen.find("keysym 0x78, x"), std::string::npos) << "the chord was grabbed";
    EXPECT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT | KC_ALT, 0, 'x', FALSE));
    EXPECT_TRUE(PmSetHotKey(hab, KC_CTRL | KC_SHIFT, 0, 'l', FALSE));
    EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
}

TEST_F(ForeignFocus, AltIsDownWhileHeldAlsoWhenAForeignWindowHasTheFocus) {
    EXPECT_GE(WinGetKeyState(HWND_DESKTOP, VK_ALT), 0);
    ASSERT_TRUE(Xdo({"keydown", "alt"}));
    EXPECT_TRUE(WaitFor([] { return WinGetKeyState(HWND_DESKTOP, VK_ALT) < 0; }));
    EXPECT_GE(WinGetKeyState(HWND_DESKTOP, VK_CTRL), 0);
    ASSERT_TRUE(Xdo({"keyup", "alt"}));
    EXPECT_TRUE(WaitFor([] { return WinGetKeyState(HWND_DESKTOP, VK_ALT) >= 0; }));
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    EXPECT_TRUE(WaitFor([] { return WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) < 0; }));
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    EXPECT_TRUE(WaitFor([] { return WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) >= 0; }));
}

// Every pointer motion reaches the hook however it was made: XTEST's
// absolute moves (which make no raw motion), over the bare desktop and over
// a window that takes motion itself, and relative moves, each once.
TEST_F(InputTest, HookSeesEveryPointerMotionOnce) {
    {
        std::lock_guard<std::mutex> g(hookMutex);
        hookSeen.clear();
    }
    HWND w = MakeIn(100, 100, 200, 200);
    ASSERT_TRUE(w);
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
    LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    auto movesAt = [&](int x, int y) {
        std::lock_guard<std::mutex> g(hookMutex);
        std::vector<QMSG> out;
        for (const QMSG& q : hookSeen)
            if (q.msg == WM_MOUSEMOVE && q.ptl.x == x && q.ptl.y == y)
                out.push_back(q);
        return out;
    };
    struct Move {
        const char* what;
        std::vector<std::string> xdo;
        int x, y;   // where the pointer is then, pm coordinates
        HWND under; // the window the hook names
    } moves[] = {
        {"absolute, bare desktop", {"mousemove", "600", std::to_string(h - 1 - 500)}, 600, 500, 0},
        {"absolute, over a window", {"mousemove", "150", std::to_string(h - 1 - 150)}, 150, 150, w},
        {"relative", {"mousemove_relative", "--", "20", "-30"}, 170, 180, w},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(Xdo(m.xdo));
        ASSERT_TRUE(PumpUntil([&] { return !movesAt(m.x, m.y).empty(); }));
        EXPECT_EQ(movesAt(m.x, m.y).front().hwnd, m.under);
    }
    // A last move settles what came before: each move was seen once.
    ASSERT_TRUE(Xdo({"mousemove", "10", "10"}));
    ASSERT_TRUE(PumpUntil([&] { return !movesAt(10, int(h) - 11).empty(); }));
    for (const Move& m : moves)
        EXPECT_EQ(movesAt(m.x, m.y).size(), 1u) << m.what;
    EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, AsPfn(RecordingHook), 0));
}

TEST_F(InputTest, HookThatSwallowsKeepsKeysFromOwnWindows) {
    HWND w = MakeIn(10, 10, 100, 100);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    static std::atomic<int> swallowed{0};
    swallowed = 0;
    auto hook = [](HAB, PQMSG q, USHORT) -> BOOL {
        if (q->msg == WM_CHAR && CHARMSG_CHR(q->mp2) == 'k') {
            ++swallowed;
            return TRUE;
        }
        return FALSE;
    };
    PFNINPUTHOOK proc = hook;
    ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, AsPfn(proc), 0));
    ASSERT_TRUE(Xdo({"key", "k", "j"}));
    ASSERT_TRUE(PumpUntil([&] { return CharsWithScan(w, 0x24).size() == 2; })); // j
    EXPECT_EQ(swallowed, 2);
    EXPECT_TRUE(CharsWithScan(w, 0x25).empty()) << "k was swallowed";
    WinReleaseHook(hab, 0, HK_INPUT, AsPfn(proc), 0);
}

TEST_F(InputTest, FocusMessagesAndTheSavedFocusOfAFrame) {
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "f", WS_VISIBLE, 0, 0, 200, 200, 0,
                                 HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(frame, 0u);
    HWND child = WinCreateWindow(frame, "In", "c", WS_VISIBLE, 10, 10, 50, 50, 0, HWND_TOP, 2,
                                 nullptr, nullptr);
    HWND other = MakeIn(300, 0, 50, 50);
    ASSERT_TRUE(child && other);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), frame);
    EXPECT_EQ(WinQueryWindowULong(frame, QWL_HWNDFOCUSSAVE), child);
    ASSERT_EQ(GotOf(child, WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(USHORT(GotOf(child, WM_SETFOCUS)[0].mp2), TRUE);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), other);
    ASSERT_EQ(GotOf(child, WM_SETFOCUS).size(), 2u);
    Got lost = GotOf(child, WM_SETFOCUS)[1];
    EXPECT_EQ(lost.mp1, other);
    EXPECT_EQ(USHORT(lost.mp2), FALSE);
    EXPECT_FALSE(GotOf(other, WM_ACTIVATE).empty());
    // Activating the frame again gives the focus back to its saved window.
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), frame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), child);
    ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_DEACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), 0u);
}

TEST_F(InputTest, SystemValuesFollowTheScreen) {
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 0);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN),
              cy - WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), 32);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS), 3);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, 7), 0) << "not a system value";
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 333));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 333);
    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CXSCREEN, 10)) << "the screen is the screen";
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL), 0);
    ASSERT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL), 1);
    ASSERT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_POINTERLEVEL), 0);
}

TEST_F(InputTest, AlarmsAreLoggedByKind) {
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_WARNINGDURATION, 5));
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_NOTEDURATION, 5));
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ERRORDURATION, 5));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_NOTE));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
    EXPECT_FALSE(WinAlarm(HWND_DESKTOP, 7));
    EXPECT_EQ(BeepLog(), (std::vector<std::string>{"alarm WARNING", "alarm NOTE", "alarm ERROR"}));
}

// The test program's own pointer resource: a 32x32 square with its hot spot
// in the middle.
namespace {
struct PointerBytes {
    unsigned char b[CB_POINTERRESOURCE];
};
PointerBytes MakeSquare() {
    PointerBytes p{};
    p.b[0] = 16;
    p.b[2] = 16;
    for (int i = 0; i < 128; ++i)
        p.b[4 + i] = 0x00; // AND: everything shown
    for (int i = 0; i < 128; ++i)
        p.b[4 + 128 + i] = (i / 4) % 2 ? 0xFF : 0x00; // XOR: stripes
    return p;
}
const PointerBytes kSquare = MakeSquare();
const PMRESOURCE kResources[] = {
    {RT_POINTER, 7, kSquare.b, CB_POINTERRESOURCE},
    {RT_POINTER, 8, kSquare.b, 10}, // too short
    {0, 0, nullptr, 0},
};
} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return kResources;
}

TEST_F(InputTest, PointersLoadSetAndQuery) {
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ASSERT_TRUE(arrow && wait);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE), wait);
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 99, FALSE), 0u);
    HWND w = MakeIn(0, 0, 100, 100);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
    HPOINTER mine = WinLoadPointer(HWND_DESKTOP, 0, 7);
    ASSERT_NE(mine, 0u);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 8), 0u) << "a short resource";
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 9), 0u) << "no such resource";
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, w));
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, mine));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), mine);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
    EXPECT_TRUE(WinDestroyPointer(mine));
    EXPECT_FALSE(WinDestroyPointer(mine));
    EXPECT_FALSE(WinDestroyPointer(arrow)) << "system pointers stay";
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, mine));
}
