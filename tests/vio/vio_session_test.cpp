// pmvio as another process sees it: its frame and "VioShield" client, the
// font item of its system menu, its title, the end of its program, and the
// text it draws.
#include "vio.h"

#include <csignal>

using namespace viotest;

TEST_F(Vio, TheFontItemSwitchesTheFontAndTheFrameKeepsTheCells) {
    ASSERT_TRUE(StartVio({"sh", "-c", "sleep 60"}));
    HWND drop = DropDown();
    ASSERT_NE(drop, 0u);
    const USHORT id = ItemId(drop, 12);
    ASSERT_EQ(ItemText(drop, id), "Large ~Font");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(drop, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(id, FALSE), 0)), 12)
        << "the font item has an id of its own";
    const SWP small = PosOf(frame), smallClient = PosOf(client);
    // 80 x 25 cells of about 6 x 12 pixels.
    ASSERT_EQ(smallClient.cx % 80, 0) << smallClient.cx;
    ASSERT_EQ(smallClient.cy % 25, 0) << smallClient.cy;
    EXPECT_NEAR(smallClient.cx / 80, 6, 1);
    EXPECT_NEAR(smallClient.cy / 25, 12, 1);

    // Sent, as a window-group restore does it.
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(WaitFor([&] { return FontItemText() == "Small ~Font"; })) << FontItemText();
    ASSERT_TRUE(WaitFor([&] { return PosOf(frame).cx > small.cx && PosOf(frame).cy > small.cy; }));
    const SWP large = PosOf(frame), largeClient = PosOf(client);
    EXPECT_EQ(largeClient.cx % 80, 0) << largeClient.cx;
    EXPECT_EQ(largeClient.cy % 25, 0) << largeClient.cy;
    EXPECT_NEAR(largeClient.cx / 80, 9, 1);
    EXPECT_NEAR(largeClient.cy / 25, 18, 1);
    EXPECT_EQ(large.x, small.x);
    EXPECT_EQ(large.y + large.cy, small.y + small.cy) << "the top edge stays";
    EXPECT_EQ(ItemId(drop, 12), id);

    // Posted, and back.
    ASSERT_TRUE(
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE)));
    ASSERT_TRUE(WaitFor([&] { return FontItemText() == "Large ~Font"; })) << FontItemText();
    ASSERT_TRUE(WaitFor([&] { return PosOf(frame).cx == small.cx; }));
    const SWP back = PosOf(frame);
    EXPECT_EQ(std::vector<int>({back.x, back.y, back.cx, back.cy}),
              std::vector<int>({small.x, small.y, small.cx, small.cy}));
}

TEST_F(Vio, TheFontItemIsChosenFromTheSystemMenu) {
    ASSERT_TRUE(StartVio({"sh", "-c", "sleep 60"}));
    ASSERT_TRUE(WaitActive());
    HWND drop = DropDown();
    ASSERT_NE(drop, 0u);
    const SWP before = PosOf(frame);
    // A click on the system menu's button opens the drop-down; the font
    // item's mnemonic chooses it.
    const SWP f = PosOf(frame), b = PosOf(WinWindowFromID(frame, FID_SYSMENU));
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG x = f.x + b.x + b.cx / 2, y = f.y + b.y + b.cy / 2;
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(x), std::to_string(screen - 1 - y)}));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(drop) != 0; }));
    ASSERT_TRUE(Xdo({"key", "f"}));
    EXPECT_TRUE(WaitFor([&] { return FontItemText() == "Small ~Font"; })) << FontItemText();
    EXPECT_TRUE(WaitFor([&] { return PosOf(frame).cx > before.cx; }));
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindowVisible(drop); }));
}

TEST_F(Vio, TheTitleIsTheSessionTitleOrTheProgramName) {
    struct Case {
        std::vector<std::string> env;
        const char* title;
    } cases[] = {{{"PM_SESSION_TITLE=Build Log"}, "Build Log"}, {{"PM_SESSION_TITLE="}, "sh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(StartVio({"/bin/sh", "-c", "sleep 60"}, c.env));
        EXPECT_EQ(TextOf(frame), c.title);
        EXPECT_EQ(TextOf(WinWindowFromID(frame, FID_TITLEBAR)), c.title);
        vio.Kill();
        vio.Wait();
    }
}

TEST_F(Vio, EndsWithTheStatusOfItsProgram) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"sh", "-c", "exit 7"}, 7},
        {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {{"/nonexistent/program"}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> argv{BinPath("pmvio")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process p;
        ASSERT_TRUE(p.Start(argv));
        EXPECT_EQ(p.Wait(10s), c.status);
    }
}

TEST_F(Vio, ClosingTheWindowHangsUpTheProgram) {
    struct Case {
        const char* script;
        int status;
    } cases[] = {
        {": > ready; sleep 60", 128 + SIGHUP},
        // One that ignores the hang-up is killed after a while.
        {"trap '' HUP; : > ready; sleep 60", 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Closed once the script has come so far that its trap is set.
        unlink((TempDir() + "/ready").c_str());
        ASSERT_TRUE(StartVio({"sh", "-c", c.script}));
        ASSERT_TRUE(WaitFor([&] { return Exists("ready"); }));
        ASSERT_TRUE(WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                               MPFROM2SHORT(CMDSRC_MENU, FALSE)));
        EXPECT_EQ(vio.Wait(10s), c.status);
        EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, frame); }));
    }
}

TEST_F(Vio, OutputIsDrawnInTheCells) {
    // Row 0: four cells with a green background; row 1: twenty letters.
    ASSERT_TRUE(StartVio({"sh", "-c",
                          "printf '\\033[42m    \\033[0m\\r\\nHHHHHHHHHHHHHHHHHHHH\\r\\n'; "
                          "printf '\\033[1mbold\\033[0m \\033[7mreverse\\033[0m ok'; sleep 60"}));
    const SWP c = PosOf(client);
    const int cw = c.cx / 80, ch = c.cy / 25;
    auto green = [](unsigned long p) {
        return (p >> 16) < 0x40 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) < 0x40;
    };
    Image img;
    // Ink of the letters: pixels in row 1 that are not the background.
    auto ink = [&](int row, int col0, int col1) {
        int n = 0;
        for (int y = row * ch; y < (row + 1) * ch; ++y)
            for (int x = col0 * cw; x < col1 * cw; ++x)
                n += img.At(x, y) != 0;
        return n;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            return Grab(client, TempDir(), img) && img.width == c.cx &&
                   green(img.At(cw * 2, ch / 2)) && ink(1, 0, 20) > 20 * 4;
        },
        10s, 50ms));
    EXPECT_TRUE(green(img.At(cw * 4 - 1, ch - 1)));
    EXPECT_FALSE(green(img.At(cw * 4, ch / 2))) << "the fifth cell has no background";
    EXPECT_EQ(ink(1, 20, 80), 0) << "nothing right of the letters";
    // Everything below the third row is the background.
    EXPECT_EQ(ink(3, 0, 80) + ink(10, 0, 80) + ink(24, 0, 80), 0);
    // The cursor stands after "ok" as a block in the text's colour while
    // the window has the focus.
    ASSERT_TRUE(WaitActive());
    EXPECT_TRUE(WaitFor(
        [&] {
            return Grab(client, TempDir(), img) &&
                   img.At(15 * cw + cw / 2, 2 * ch + ch / 2) == 0xC0C0C0;
        },
        10s, 50ms));
    EXPECT_EQ(img.At(16 * cw + cw / 2, 2 * ch + ch / 2), 0u);
    // A picture of the window, to look at.
    char id[32];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)frame);
    EXPECT_EQ(
        RunCommand({"sh", "-c",
                    std::string("xwd -silent -id ") + id +
                        " | xwdtopnm 2>/dev/null | pnmtopng > '" PM_BIN_DIR "/../pmvio.png'"}),
        0);
}

TEST_F(Vio, TheResetItemClearsTheScreen) {
    ASSERT_TRUE(StartVio({"sh", "-c", "printf 'some text\\033[44m'; sleep 60"}));
    HWND drop = DropDown();
    ASSERT_NE(drop, 0u);
    const USHORT id = ItemId(drop, 10);
    ASSERT_EQ(ItemText(drop, id), "R~eset");
    const SWP c = PosOf(client);
    const int cw = c.cx / 80, ch = c.cy / 25;
    Image img;
    auto inkOfRow0 = [&] {
        int n = 0;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < 9 * cw; ++x)
                n += img.At(x, y) != 0;
        return n;
    };
    // The text is there: more ink than a cursor cell, on the black of a
    // painted screen (the window is white before its first paint).
    ASSERT_TRUE(WaitFor(
        [&] {
            return Grab(client, TempDir(), img) && inkOfRow0() > cw * ch &&
                   img.At(40 * cw, 12 * ch) == 0;
        },
        10s, 50ms));
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    // Only the cursor, back home, is left.
    EXPECT_TRUE(WaitFor(
        [&] {
            return Grab(client, TempDir(), img) && inkOfRow0() <= cw * ch &&
                   img.At(4 * cw, ch / 2) == 0 && img.At(40 * cw, 12 * ch) == 0;
        },
        10s, 50ms));
}

TEST_F(Vio, TheBellSoundsTheAlarmOnceForABurst) {
    ASSERT_TRUE(StartVio({"sh", "-c", "printf '\\a\\a\\a\\a\\a\\a\\a\\a'; sleep 60"}));
    ASSERT_TRUE(WaitFor([&] { return !BeepLog().empty(); }));
    EXPECT_EQ(BeepLog(), std::vector<std::string>({"alarm NOTE"}));
}
