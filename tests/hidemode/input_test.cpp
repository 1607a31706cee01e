// DeroDize's input: the password and its sliding window, the lock that
// keeps keys and clicks from every other client, the notice when the lock
// cannot be had, the keyboard-protect device, and the start sounds.
#include "hidemode/hidemode.h"
#include "hidemode_fixture.h"
#include "xcursor.h"
#include "xgrab.h"

#include <cstring>

namespace hidemodetest {

namespace {

struct Typing {
    std::vector<std::string> keys; // for xdotool key
    bool ends;
    bool now; // ask for DeroDize NOW first
};

// Output of a process that arrived after `seen` characters.
std::string NewOutput(Process& p, size_t seen) {
    std::string all = p.Output();
    return all.size() > seen ? all.substr(seen) : "";
}

// Gives the X input focus to a window, again until it is there: a window
// just mapped, or one whose neighbour was just activated, may not take it
// at the first request.
bool FocusOn(HWND w) {
    return WaitFor(
        [&] {
            Xdo({"windowfocus", std::to_string(w)});
            return HWND(XInputFocus()) == w;
        },
        10s, 50ms);
}

bool HasInputEvent(const std::string& text) {
    return text.find("KeyPress") != std::string::npos ||
           text.find("ButtonPress") != std::string::npos;
}

} // namespace

// With the password AB only the last two characters before Enter count,
// in any letter case; clicks and a lone Enter do nothing; a wrong password
// turns the bouncing pointer into the "illegal" one.
TEST_F(HideModeTest, OnlyThePasswordAndEnterEndIt) {
    strcpy(options.hideModePassword, "AB");
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    const Typing steps[] = {
        {{}, false, true},
        {{"Return"}, false, false},
        {{"click"}, false, false},
        {{"x", "y", "a", "b", "Return"}, true, false},
        {{}, false, true},
        {{"a", "b", "c", "Return"}, false, false},
        {{"b", "Return"}, false, false},
        {{"shift+a", "b", "Return"}, true, false},
    };
    std::string waitShape;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Typing& t = steps[i];
        SCOPED_TRACE(i);
        if (t.now) {
            Command(38);
            ASSERT_TRUE(WaitVisible(main_, false));
            waitShape = CursorShape();
            continue;
        }
        if (t.keys[0] == "click") {
            ASSERT_TRUE(Xdo({"click", "1"}));
        } else {
            std::vector<std::string> args = {"key"};
            args.insert(args.end(), t.keys.begin(), t.keys.end());
            ASSERT_TRUE(Xdo(args));
        }
        if (t.ends) {
            EXPECT_TRUE(WaitVisible(main_, true));
        } else {
            EXPECT_TRUE(Stays([&] { return !WinIsWindowVisible(main_); }, 1500ms));
        }
        if (i == 5) { // the wrong password
            EXPECT_TRUE(WaitFor([&] { return CursorShape() != waitShape; }));
        }
    }
}

// While DeroDize with a password is on, neither keys nor clicks reach any
// other client, even one that has the focus and lies under the pointer;
// once it has ended they do again.
TEST_F(HideModeTest, NoKeyOrClickReachesAnotherClient) {
    strcpy(options.hideModePassword, "AB");
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Process xev;
    Process::Options o;
    o.captureOutput = true;
    ASSERT_TRUE(xev.Start({"stdbuf", "-oL", "xev"}, o));
    HWND trap = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            trap = FindTop("Event Tester");
            return trap && WinIsWindowVisible(trap);
        },
        20s, 10ms));
    std::string xid = std::to_string(trap);

    Command(38);
    ASSERT_TRUE(WaitAllHidden({main_, trap}));
    // Put the other client back in front of the keys and the pointer; it is
    // shown again until it takes the focus (a show may come while the
    // hiding of the desktop is still going on).
    ASSERT_TRUE(WaitFor(
        [&] {
            WinSetWindowPos(trap, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
            if (!WaitVisible(trap, true))
                return false;
            Xdo({"windowfocus", xid});
            return WaitFor([&] { return HWND(XInputFocus()) == trap; }, 500ms, 20ms);
        },
        15s, 50ms));
    ASSERT_TRUE(Xdo({"mousemove", "--window", xid, "40", "40"}));
    size_t seen = xev.Output().size();
    ASSERT_TRUE(Xdo({"key", "q", "w"}));
    ASSERT_TRUE(Xdo({"click", "1"}));
    EXPECT_TRUE(Stays([&] { return !HasInputEvent(NewOutput(xev, seen)); }, 1500ms))
        << NewOutput(xev, seen);

    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    ASSERT_TRUE(WaitVisible(trap, true));
    ASSERT_TRUE(FocusOn(trap));
    seen = xev.Output().size();
    ASSERT_TRUE(Xdo({"key", "q"}));
    EXPECT_TRUE(WaitFor([&] { return HasInputEvent(NewOutput(xev, seen)); }));
}

// Another client holds the keyboard and the pointer: DeroDize says that
// it cannot lock and keeps trying; once the other lets go the lock is
// taken and the notice goes.
TEST_F(HideModeTest, ALockThatCannotBeHadIsToldAndRetried) {
    strcpy(options.hideModePassword, "AB");
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    KeyboardGrab other;
    ASSERT_TRUE(other.Take());
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    HWND notice = 0;
    EXPECT_TRUE(WaitFor([&] {
        notice = FindTop(LOCK_NOTICE_TEXT);
        return notice && WinIsWindowVisible(notice);
    }));
    other.Release();
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, notice); }));
    // The lock is DeroDize's now: a grab of this client is refused.
    EXPECT_TRUE(WaitFor([&] {
        BOOL had = PmLockInput(0);
        if (had)
            PmUnlockInput();
        return !had;
    }));
    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// No hot key runs behind the lock of a password: Ctrl+Shift+N neither
// ends DeroDize nor starts another.
TEST_F(HideModeTest, HotKeysDoNothingBehindThePassword) {
    strcpy(options.hideModePassword, "AB");
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    Command(38);
    ASSERT_TRUE(WaitVisible(main_, false));
    ASSERT_TRUE(Xdo({"key", "ctrl+shift+n"}));
    Command(50); // show the main window
    EXPECT_TRUE(Stays([&] { return !WinIsWindowVisible(main_); }, 1500ms));
    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// With pmkbprot the engage sequence asks the state, loads the scan codes
// and engages, in that order; the device then demands the password, so
// the program's own check steps aside and any key ends DeroDize. Closing
// the program clears the device's password.
TEST_F(HideModeTest, TheKeyboardProtectDeviceTakesOver) {
    Process device;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(device.Start({BinPath("pmkbprot"), "--stdin", "--trace"}, o));
    std::string line;
    ASSERT_TRUE(device.ReadLine(line, 10s));
    ASSERT_EQ(line, "ready");
    auto expectCalls = [&](std::vector<std::string> calls) {
        for (const std::string& want : calls) {
            ASSERT_TRUE(device.ReadLine(line, 20s)) << want;
            EXPECT_EQ(line, want);
        }
    };

    strcpy(options.hideModePassword, "QQ");
    options.deviceScanPassword[0] = 0x1E; // a
    options.deviceScanPassword[1] = 0x30; // b
    options.deviceScanPassword[2] = 0;
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    expectCalls({"call 0x64", "call 0x4B"}); // loaded at start-up

    Command(38);
    expectCalls({"call 0x64", "call 0x4B", "call 0x46"});
    ASSERT_TRUE(WaitVisible(main_, false));
    ASSERT_TRUE(Xdo({"key", "z"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    ASSERT_TRUE(Xdo({"key", "a", "b"})); // the device lets the keyboard go

    Command(DID_CANCEL);
    expectCalls({"call 0x64", "call 0x4A"});
    EXPECT_GE(host.Wait(10s), 0);
    main_ = 0;
}

// The results of both sequences: 1 without the device, the clear (0x4A)
// for an empty password, 3 while the device holds the keyboard, 6 when it
// refuses to engage without any password.
TEST_F(HideModeTest, TheKeyboardProtectSequencesAnswer) {
    EXPECT_EQ(EngageKeyboardProtection("\x1E"), 1);
    EXPECT_EQ(LoadKeyboardPassword(""), 1);

    Process device;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(device.Start({BinPath("pmkbprot"), "--stdin", "--trace"}, o));
    std::string line;
    ASSERT_TRUE(device.ReadLine(line, 10s));
    ASSERT_EQ(line, "ready");
    auto calls = [&](size_t n) {
        std::vector<std::string> v;
        for (size_t i = 0; i < n && device.ReadLine(line, 10s); ++i)
            v.push_back(line);
        return v;
    };
    using V = std::vector<std::string>;

    EXPECT_EQ(LoadKeyboardPassword(""), 0);
    EXPECT_EQ(calls(2), (V{"call 0x64", "call 0x4A"}));
    EXPECT_EQ(EngageKeyboardProtection(""), 6);
    EXPECT_EQ(calls(2), (V{"call 0x64", "call 0x46"}));
    EXPECT_EQ(EngageKeyboardProtection("\x1E\x30"), 0);
    EXPECT_EQ(calls(3), (V{"call 0x64", "call 0x4B", "call 0x46"}));
    EXPECT_EQ(LoadKeyboardPassword("\x1E"), 3);
    EXPECT_EQ(calls(1), (V{"call 0x64"}));
    ASSERT_TRUE(Xdo({"key", "a", "b"}));
    EXPECT_TRUE(WaitFor([&] { return LoadKeyboardPassword("\x1E") == 0; }));
}

// Auto DeroDize after the idle minute plays the whole start tune first.
TEST_F(HideModeTest, AutoAfterTheIdleTimePlaysTheTune) {
    options.hideModeMinutes = 1;
    options.soundFlags = SND_TUNE;
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitVisible(main_, false, 120s));
    const char* tune[] = {"155 300", "32767 50", "155 300", "32767 20", "155 200", "32767 20",
                          "155 300", "32767 50", "185 200", "32767 20", "175 200", "32767 20",
                          "175 200", "32767 20", "155 200", "32767 20", "155 200", "32767 20",
                          "147 200", "32767 20", "155 200"};
    std::vector<std::string> want;
    for (const char* n : tune)
        want.push_back(std::string("beep ") + n);
    EXPECT_EQ(BeepsStartingWith("beep"), want);
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
}

// Input during the start beeps stops them within one note, and no
// DeroDize follows.
TEST_F(HideModeTest, InputDuringTheStartBeepsStopsThem) {
    options.hideModeMinutes = 1;
    options.soundFlags = SND_BEEP;
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());
    ASSERT_TRUE(WaitFor([&] { return !BeepsStartingWith("beep").empty(); }, 120s, 5ms));
    ASSERT_TRUE(Xdo({"key", "a"}));
    size_t atKey = BeepsStartingWith("beep").size();
    EXPECT_TRUE(Stays([&] { return WinIsWindowVisible(main_) != 0; }, 3s));
    size_t after = BeepsStartingWith("beep").size();
    EXPECT_LE(after, atKey + 1);
    EXPECT_LT(after, 9u);
    EXPECT_EQ(BeepsStartingWith("beep 400 300").size(), 1u);
}

} // namespace hidemodetest
