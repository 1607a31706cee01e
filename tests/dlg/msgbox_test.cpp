// Message boxes: their buttons, the keys, the layout on the screen, and a
// system-modal box that keeps every other window of the display from input.
#include "dlgtest.h"

#include "gpi/look/font.h"

#include <algorithm>
#include <thread>

using namespace dlgtest;

namespace {

constexpr USHORT kBoxId = 0x4242;

class MessageBox : public DlgTest {
  protected:
    // The shown box with the test's id, found from another thread once it
    // is active and has the keyboard focus on one of its buttons, so that
    // keys typed now reach it.
    static HWND FindBox() {
        HWND box = 0;
        if (!WaitFor([&] {
                box = WinWindowFromID(HWND_DESKTOP, kBoxId);
                HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
                return box && WinIsWindowVisible(box) &&
                       WinQueryActiveWindow(HWND_DESKTOP, FALSE) == box && focus &&
                       WinQueryWindow(focus, QW_PARENT, FALSE) == box;
            })) {
            // What stood in the way, for a failure that shows only under load.
            HWND focus = WinQueryFocus(HWND_DESKTOP, FALSE);
            ADD_FAILURE() << "box " << box << " visible " << (box && WinIsWindowVisible(box))
                          << ", active " << WinQueryActiveWindow(HWND_DESKTOP, FALSE) << ", focus "
                          << focus << " in "
                          << (focus ? WinQueryWindow(focus, QW_PARENT, FALSE) : 0) << ", X focus "
                          << XInputFocus();
        }
        return box;
    }
    struct ButtonSeen {
        std::string text;
        USHORT id;
        LONG x;
    };
    // The push buttons of a box, left to right, as another thread sees them.
    static std::vector<ButtonSeen> ButtonsOf(HWND box) {
        std::vector<ButtonSeen> v;
        HENUM e = WinBeginEnumWindows(box);
        while (HWND h = WinGetNextWindow(e)) {
            WinLockWindow(h, FALSE);
            char cls[16] = "";
            WinQueryClassName(h, sizeof cls, cls);
            if (std::string(cls) != "#3")
                continue;
            char text[32] = "";
            WinQueryWindowText(h, sizeof text, text);
            SWP swp{};
            WinQueryWindowPos(h, &swp);
            v.push_back({text, WinQueryWindowUShort(h, QWS_ID), swp.x});
        }
        WinEndEnumWindows(e);
        std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
        return v;
    }
    // Runs `helper` on another thread while this one waits in the box.
    USHORT Show(USHORT style, const std::function<void(HWND box)>& helper,
                const char* text = "Is this the text?", HWND owner = 0) {
        std::thread t([&] { helper(FindBox()); });
        USHORT r = WinMessageBox(HWND_DESKTOP, owner, text, "Caption", kBoxId, style);
        t.join();
        return r;
    }
};

// A plain X client's window and the button presses another client sees on
// it.
struct XlogoWatch {
    Process xlogo, xev;
    std::string window;
    bool Start() {
        if (!xlogo.Start({"xlogo", "-geometry", "120x120+700+60"}))
            return false;
        std::string out;
        if (RunCommand({"xdotool", "search", "--sync", "--onlyvisible", "--classname", "xlogo"},
                       &out) != 0)
            return false;
        window = out.substr(0, out.find('\n'));
        Process::Options o;
        o.captureOutput = true;
        return xev.Start({"xev", "-id", window, "-event", "button"}, o);
    }
    int Presses() {
        std::string all = xev.Output();
        int n = 0;
        for (size_t at = all.find("ButtonPress"); at != std::string::npos;
             at = all.find("ButtonPress", at + 1))
            ++n;
        return n;
    }
};

// The system-modal window the desktop names (0: none).
HWND SysModalMark() {
    std::string out;
    RunCommand({"xprop", "-root", "_PM_SYSMODAL_WINDOW"}, &out);
    size_t eq = out.find("= ");
    return eq == std::string::npos ? 0 : HWND(strtoul(out.c_str() + eq + 2, nullptr, 10));
}

} // namespace

TEST_F(MessageBox, YesNoWithTheSecondDefaultAnswersNoToEnter) {
    USHORT r = Show(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, [](HWND box) {
        ASSERT_TRUE(box);
        Xdo({"key", "Return"});
    });
    EXPECT_EQ(r, MBID_NO);
}

TEST_F(MessageBox, EveryStyleHasItsButtonsAndAnswersWithTheirIds) {
    struct Case {
        USHORT style;
        std::vector<std::pair<std::string, USHORT>> buttons;
    } cases[] = {
        {MB_OK, {{"OK", MBID_OK}}},
        {MB_OKCANCEL, {{"OK", MBID_OK}, {"Cancel", MBID_CANCEL}}},
        {MB_RETRYCANCEL, {{"~Retry", MBID_RETRY}, {"Cancel", MBID_CANCEL}}},
        {MB_ABORTRETRYIGNORE,
         {{"~Abort", MBID_ABORT}, {"~Retry", MBID_RETRY}, {"~Ignore", MBID_IGNORE}}},
        {MB_YESNO, {{"~Yes", MBID_YES}, {"~No", MBID_NO}}},
        {MB_YESNOCANCEL, {{"~Yes", MBID_YES}, {"~No", MBID_NO}, {"Cancel", MBID_CANCEL}}},
        {MB_CANCEL, {{"Cancel", MBID_CANCEL}}},
        {MB_ENTER, {{"Enter", MBID_ENTER}}},
        {MB_ENTERCANCEL, {{"Enter", MBID_ENTER}, {"Cancel", MBID_CANCEL}}},
        {MB_YESNO | MB_HELP, {{"~Yes", MBID_YES}, {"~No", MBID_NO}, {"Help", MBID_HELP}}},
    };
    for (const Case& c : cases) {
        std::vector<ButtonSeen> seen;
        // The box answers with the id of the button pressed: the last one
        // that is not Help.
        USHORT last = c.buttons.back().second == MBID_HELP ? c.buttons[c.buttons.size() - 2].second
                                                           : c.buttons.back().second;
        USHORT r = Show(c.style, [&](HWND box) {
            ASSERT_TRUE(box);
            seen = ButtonsOf(box);
            WinPostMsg(box, WM_COMMAND, MPFROMSHORT(last), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
        });
        ASSERT_EQ(seen.size(), c.buttons.size()) << "style " << c.style;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.buttons[i].first) << "style " << c.style;
            EXPECT_EQ(seen[i].id, c.buttons[i].second) << "style " << c.style;
        }
        EXPECT_EQ(r, last) << "style " << c.style;
    }
}

TEST_F(MessageBox, EscapeAnswersCancelOnlyWhereThereIsOne) {
    // Escape, then Enter: where Escape does nothing, the default button
    // answers Enter; the keys are handled in the order they were typed.
    struct Case {
        USHORT style;
        USHORT result;
    } cases[] = {
        {MB_OK, MBID_OK},
        {MB_OKCANCEL, MBID_CANCEL},
        {MB_YESNOCANCEL, MBID_CANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON1, MBID_CANCEL},
        {MB_YESNO, MBID_YES},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, MBID_IGNORE},
        {MB_ENTER, MBID_ENTER},
    };
    for (const Case& c : cases) {
        USHORT r = Show(c.style, [&](HWND box) {
            ASSERT_TRUE(box);
            Xdo({"key", "Escape", "Return"});
        });
        EXPECT_EQ(r, c.result) << "style " << c.style;
    }
}

TEST_F(MessageBox, AKeyTypedBeforeTheBoxIsShownDoesNotAnswerIt) {
    // Enter is typed to a window before the box comes up. The program reads
    // it before the box, or after the box has taken the focus but before it
    // is on the screen; either way it is no answer to the box. It stays with
    // the window it was typed to, while that is there.
    struct Case {
        const char* what;
        bool readFirst;  // in the queue before the box is made
        bool windowGoes; // the window it was typed to is destroyed then
    } cases[] = {
        {"read after the box took the focus", false, false},
        {"read before the box came", true, false},
        {"read before the box came, window gone", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = MakeIn(0, 0, 100, 100);
        ASSERT_TRUE(w);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
        ASSERT_TRUE(PumpUntil([&] { return XInputFocus() == w; })) << "X focus " << XInputFocus();
        ASSERT_TRUE(Xdo({"key", "Return"}));
        if (c.readFirst) {
            ASSERT_TRUE(WaitFor([&] {
                QMSG m;
                return WinPeekMsg(hab, &m, 0, WM_CHAR, WM_CHAR, PM_NOREMOVE) != FALSE;
            }));
        }
        if (c.windowGoes)
            WinDestroyWindow(w);
        bool seen = false;
        USHORT r = Show(MB_OKCANCEL, [&](HWND box) {
            ASSERT_TRUE(box) << "answered before it was seen";
            seen = true;
            Xdo({"key", "Escape"});
        });
        EXPECT_TRUE(seen);
        EXPECT_EQ(r, MBID_CANCEL);
        if (!c.windowGoes) {
            EXPECT_TRUE(PumpUntil([&] {
                for (const Got& g : GotOf(w, WM_CHAR))
                    if (CHARMSG_VKEY(MPFROMLONG(g.mp2)) == VK_NEWLINE && !(g.mp1 & KC_KEYUP))
                        return true;
                return false;
            })) << "the key was lost";
            WinDestroyWindow(w);
        }
    }
}

TEST_F(MessageBox, KeysMoveAmongTheButtonsAndMnemonicsAnswer) {
    USHORT r = Show(MB_ABORTRETRYIGNORE, [](HWND box) {
        ASSERT_TRUE(box);
        auto focusText = [] {
            char t[32] = "";
            WinQueryWindowText(WinQueryFocus(HWND_DESKTOP, FALSE), sizeof t, t);
            return std::string(t);
        };
        EXPECT_TRUE(WaitFor([&] { return focusText() == "~Abort"; }));
        Xdo({"key", "Right"});
        EXPECT_TRUE(WaitFor([&] { return focusText() == "~Retry"; }));
        Xdo({"key", "Tab"});
        EXPECT_TRUE(WaitFor([&] { return focusText() == "~Ignore"; }));
        Xdo({"key", "Left"});
        EXPECT_TRUE(WaitFor([&] { return focusText() == "~Retry"; }));
        Xdo({"key", "i"});
    });
    EXPECT_EQ(r, MBID_IGNORE);
}

TEST_F(MessageBox, OwnerIsDisabledWhileTheBoxIsUpAndTheBoxIsCentredOnIt) {
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = 0;
    HWND owner = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "In", "owner", WS_VISIBLE, 0, 0,
                                    &client);
    ASSERT_TRUE(owner);
    ASSERT_TRUE(WinSetWindowPos(owner, HWND_TOP, 100, 200, 500, 300,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    bool disabled = false;
    SWP box{};
    USHORT r = Show(
        MB_OK | MB_ICONASTERISK,
        [&](HWND b) {
            ASSERT_TRUE(b);
            disabled = !WinIsWindowEnabled(owner);
            WinQueryWindowPos(b, &box);
            // A click on the owner, beside the box, goes nowhere: the box
            // stays active and Enter answers it.
            MoveTo(120, 220);
            Xdo({"click", "1"});
            Xdo({"key", "Return"});
            if (!WaitFor([&] { return !WinIsWindowVisible(b); }, 3s))
                WinDismissDlg(b, 0x77); // the click took the keyboard away
        },
        "Centred", client);
    EXPECT_EQ(r, MBID_OK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(GotOf(client, WM_BUTTON1DOWN).empty());
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), owner);
    EXPECT_NEAR(box.x + box.cx / 2, 100 + 250, 1);
    EXPECT_NEAR(box.y + box.cy / 2, 200 + 150, 1);
    // With the owner enabled again, its clicks arrive.
    ASSERT_TRUE(MoveTo(120, 220) && Xdo({"click", "1"}));
    EXPECT_TRUE(PumpUntil([&] { return !GotOf(client, WM_BUTTON1DOWN).empty(); }));
}

TEST_F(MessageBox, LongTextWrapsWithinTwoThirdsOfTheScreen) {
    std::string text =
        "The first line is short.\rThe second line follows a carriage return.\nThe third a line "
        "feed.\r\nThe fourth both, and this one goes on and on with words that will not fit on "
        "one line of any readable width, so the box has to break it into several lines and grow "
        "as high as the text needs.";
    const std::string shot = std::string(PM_BIN_DIR) + "/../msgbox.png";
    USHORT r = Show(
        MB_OKCANCEL | MB_ICONEXCLAMATION | MB_MOVEABLE,
        [&](HWND box) {
            ASSERT_TRUE(box);
            SWP frame{};
            WinQueryWindowPos(box, &frame);
            LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
            LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
            EXPECT_LE(frame.cx, sx * 2 / 3);
            EXPECT_NEAR(frame.x + frame.cx / 2, sx / 2, 1);
            EXPECT_NEAR(frame.y + frame.cy / 2, sy / 2, 1);
            // The text's window holds all of the text and is taller than
            // five lines: it wrapped.
            HWND body = WinWindowFromID(box, 0xFFFF);
            ASSERT_TRUE(body);
            char got[1024] = "";
            WinQueryWindowText(body, sizeof got, got);
            EXPECT_EQ(got, text);
            SWP b{};
            WinQueryWindowPos(body, &b);
            const int line = pm::look::Font::System().Metrics().height;
            EXPECT_GT(b.cy, 5 * line);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.cx, frame.cx);
            // Movable: a system menu; the caption is the title.
            EXPECT_TRUE(WinWindowFromID(box, FID_SYSMENU));
            char title[32] = "";
            WinQueryWindowText(box, sizeof title, title);
            EXPECT_STREQ(title, "Caption");
            // Let it paint, then keep a picture of it.
            WaitFor([&] { return !WinQueryUpdateRect(body, nullptr); });
            EXPECT_EQ(RunCommand({"sh", "-c",
                                  "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > " + shot}),
                      0);
            Xdo({"key", "Escape"});
        },
        text.c_str());
    EXPECT_EQ(r, MBID_CANCEL);
}

TEST_F(MessageBox, NoQueueNoBox) {
    USHORT r = 0;
    std::thread t([&] { r = WinMessageBox(HWND_DESKTOP, 0, "x", "y", 1, MB_OK); });
    t.join();
    EXPECT_EQ(r, MBID_ERROR);
}

TEST_F(MessageBox, SystemModalKeepsEveryOtherWindowOfTheDisplayFromClicks) {
    pmtest::LinePeer peer("dlg_peer");
    ASSERT_TRUE(peer.Start());
    ASSERT_NE(peer.Ask("window 40 40 150 120"), "");
    XlogoWatch xlogo;
    ASSERT_TRUE(xlogo.Start());
    auto clickPeer = [&] { return MoveTo(100, 100) && Xdo({"click", "1"}); };
    auto clickXlogo = [&] { return Xdo({"mousemove", "760", "120"}) && Xdo({"click", "1"}); };
    auto peerClicks = [&] {
        int n = -1;
        sscanf(peer.Ask("clicks").c_str(), "clicks %d", &n);
        return n;
    };
    // Without a box both windows get their clicks.
    ASSERT_TRUE(clickPeer());
    ASSERT_TRUE(WaitFor([&] { return peerClicks() == 1; }));
    ASSERT_TRUE(WaitFor([&] {
        clickXlogo();
        return xlogo.Presses() >= 1;
    }));
    const int xlogoBefore = xlogo.Presses();
    bool marked = false;
    USHORT r = Show(MB_OK | MB_SYSTEMMODAL | MB_ICONHAND, [&](HWND box) {
        ASSERT_TRUE(box);
        // Once the box holds the display's input, the desktop names it as
        // the system-modal window.
        marked = WaitFor([&] { return SysModalMark() == box; });
        clickPeer();
        clickXlogo();
        // The box kept the keyboard too: Enter answers it. (Should the
        // clicks have taken the keyboard elsewhere, the box is ended here
        // and the counts below tell.)
        Xdo({"key", "Return"});
        if (!WaitFor([&] { return !WinIsWindowVisible(box); }, 3s))
            WinDismissDlg(box, 0x77);
    });
    EXPECT_EQ(r, MBID_OK) << "Enter did not reach the box";
    EXPECT_TRUE(marked);
    EXPECT_EQ(SysModalMark(), 0u);
    // After the box, a click gets through again; had the clicks during the
    // box got through, they would be counted before it.
    ASSERT_TRUE(clickPeer());
    ASSERT_TRUE(WaitFor([&] { return peerClicks() >= 2; }));
    EXPECT_EQ(peerClicks(), 2);
    ASSERT_TRUE(clickXlogo());
    ASSERT_TRUE(WaitFor([&] { return xlogo.Presses() >= xlogoBefore + 1; }));
    EXPECT_EQ(xlogo.Presses(), xlogoBefore + 1);
}

namespace {

// Where a top-level window stands in the desktop's z-order (0: the top).
int StackPlace(HWND hwnd) {
    int place = 0, found = -1;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (h == hwnd)
            found = place;
        ++place;
    }
    WinEndEnumWindows(e);
    return found;
}

} // namespace

TEST_F(MessageBox, SystemModalStaysActiveAndAboveWindowsAnotherProgramShowsAfterIt) {
    pmtest::LinePeer peer("dlg_peer");
    ASSERT_TRUE(peer.Start());
    auto handleOf = [](const std::string& answer) {
        unsigned long h = 0;
        return sscanf(answer.c_str(), "hwnd %lx", &h) == 1 ? HWND(h) : HWND(0);
    };
    HWND shown = 0, created = 0;
    HWND active = 0;
    int boxPlace = -1, shownPlace = -1, createdPlace = -1;
    USHORT r = Show(MB_OK | MB_SYSTEMMODAL | MB_ICONEXCLAMATION, [&](HWND box) {
        ASSERT_TRUE(box);
        ASSERT_TRUE(WaitFor([&] { return SysModalMark() == box; }));
        // The other program shows a window the way a program shows its
        // frame (raised and activated), and creates a visible one; each
        // answer comes when the window is up.
        shown = handleOf(peer.Ask("show 60 60 300 200"));
        created = handleOf(peer.Ask("window 80 80 300 200"));
        active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
        boxPlace = StackPlace(box);
        shownPlace = StackPlace(shown);
        createdPlace = StackPlace(created);
        // The keyboard stayed with the box: Enter answers it.
        Xdo({"key", "Return"});
        if (!WaitFor([&] { return !WinIsWindowVisible(box); }, 3s))
            WinDismissDlg(box, 0x77);
    });
    ASSERT_TRUE(shown && created);
    EXPECT_TRUE(WinIsWindowVisible(shown) && WinIsWindowVisible(created));
    EXPECT_NE(active, shown) << "the box lost the activation";
    EXPECT_GE(boxPlace, 0);
    EXPECT_GT(shownPlace, boxPlace) << "a window shown after the box came above it";
    EXPECT_GT(createdPlace, boxPlace) << "a window created after the box came above it";
    EXPECT_EQ(r, MBID_OK) << "Enter did not reach the box";
    // With the box gone, the other program's windows are activated again.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, shown));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP, FALSE), shown);
}
