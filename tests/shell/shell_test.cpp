// pmshell as another process sees it: the "Group" drop-down of "Start
// Programs" with its check mark, groups chosen by WM_COMMAND, programs
// started from the list, and the task list that switches to an entry.
#include "wintest.h"

#include <unistd.h>

using namespace wintest;

namespace {

constexpr USHORT kGroupFirst = 0x0210;

class Shell : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab, "Mine", WinDefWindowProc, 0, 0));
    }
    void Write(const char* key, const std::string& value) {
        ASSERT_TRUE(WinWriteProfileString(0, "PMSHELL", key, value.c_str()));
    }
    std::string Read(const char* key) {
        char buf[256] = "";
        WinQueryProfileString(0, "PMSHELL", key, nullptr, buf, sizeof buf);
        return buf;
    }
    bool Start() {
        if (!shell.Start({BinPath("pmshell")}))
            return false;
        return WaitFor([&] { return (starter = FrameTitled("Start Programs")) != 0; }) &&
               WaitFor([&] { return (tasks = FrameTitled("Task List")) != 0; });
    }
    HWND FrameTitled(const std::string& title) {
        HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
        HWND found = 0;
        while (HWND w = WinGetNextWindow(e)) {
            WinLockWindow(w, FALSE);
            char t[128] = "", c[32] = "";
            WinQueryWindowText(w, sizeof t, t);
            WinQueryClassName(w, sizeof c, c);
            if (title == t && std::string(c) == "#1")
                found = w;
        }
        WinEndEnumWindows(e);
        return found;
    }
    HWND GroupMenu() {
        HWND bar = WinWindowFromID(starter, FID_MENU);
        USHORT id = SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0));
        MENUITEM mi{};
        if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi))
            return 0;
        return mi.hwndSubMenu;
    }
    bool Checked(HWND menu, USHORT id) {
        return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                       MPFROMSHORT(MIA_CHECKED))) == MIA_CHECKED;
    }
    HWND ProgramList() { return WinWindowFromID(WinWindowFromID(starter, FID_CLIENT), 1); }
    bool Key(const std::string& k) { return RunCommand({"xdotool", "key", k}) == 0; }
    HWND XFocus() { return HWND(XInputFocus()); }
    // The X input focus lies in the top-level window top.
    bool FocusIn(HWND top) {
        HWND h = XFocus();
        for (int depth = 0; h && h != HWND_DESKTOP && depth < 64; ++depth) {
            if (h == top)
                return true;
            h = WinQueryWindow(h, QW_PARENT, FALSE);
        }
        return false;
    }
    Process shell;
    HWND starter = 0, tasks = 0;
};

} // namespace

TEST_F(Shell, AnotherProcessReadsTheGroupDropDownAndChoosesAGroup) {
    Write("Groups", "3");
    Write("Group0", "First\nOne\tx\t\nTwo\ty\t");
    Write("Group1", "Second\nThree\tz\t");
    Write("Group2", "Third");
    Write("Selected", "0");
    ASSERT_TRUE(Start());
    HWND groups = GroupMenu();
    ASSERT_NE(groups, 0u);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMCOUNT, 0, 0)), 7);
    const char* names[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        USHORT id = SHORT1FROMMR(WinSendMsg(groups, MM_ITEMIDFROMPOSITION, MPFROMSHORT(4 + i), 0));
        EXPECT_EQ(id, kGroupFirst + i);
        char text[64] = "";
        WinSendMsg(groups, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), text);
        EXPECT_STREQ(text, names[i]);
        EXPECT_EQ(Checked(groups, id), i == 0) << i;
    }
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(ProgramList(), LM_QUERYITEMCOUNT, 0, 0)), 2);
    // A group chosen from another process, as the menu would.
    WinSendMsg(starter, WM_COMMAND, MPFROMSHORT(kGroupFirst + 1), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_TRUE(Checked(groups, kGroupFirst + 1));
    EXPECT_FALSE(Checked(groups, kGroupFirst));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(ProgramList(), LM_QUERYITEMCOUNT, 0, 0)), 1);
    EXPECT_EQ(Read("Selected"), "1");
    // An id past the groups changes nothing.
    WinSendMsg(starter, WM_COMMAND, MPFROMSHORT(kGroupFirst + 9), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_TRUE(Checked(groups, kGroupFirst + 1));
    // The shown group comes back on the next start.
    shell.Kill(SIGTERM);
    shell.Wait();
    ASSERT_TRUE(WaitFor([&] { return FrameTitled("Start Programs") == 0; }));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Checked(GroupMenu(), kGroupFirst + 1));
}

TEST_F(Shell, EnterOnAProgramStartsIt) {
    std::string marker = TempDir() + "/started";
    Write("Groups", "1");
    Write("Group0", "Tools\nMarker\ttouch\t" + marker);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WinSetWindowPos(starter, HWND_TOP, 0, 0, 0, 0, SWP_ACTIVATE | SWP_ZORDER));
    ASSERT_TRUE(WaitFor([&] {
        return WinQueryFocus(HWND_DESKTOP, FALSE) == ProgramList() && XFocus() == ProgramList();
    }));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitFor([&] { return access(marker.c_str(), F_OK) == 0; }));
}

TEST_F(Shell, CtrlEscShowsTheTaskListWhichSwitchesToTheChosenEntry) {
    ASSERT_TRUE(Start());
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
    HWND client = 0;
    HWND mine = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Mine", "Mine", 0, 0, 0, &client);
    ASSERT_NE(mine, 0u);
    ASSERT_TRUE(WinSetWindowPos(mine, HWND_TOP, 500, 100, 300, 200,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_MINIMIZE));
    EXPECT_FALSE(WinIsWindowVisible(tasks));
    ASSERT_TRUE(Key("ctrl+Escape"));
    ASSERT_TRUE(PumpUntil([&] { return WinIsWindowVisible(tasks) != 0; }));
    // The entries: "Start Programs" and this frame, in the order they came.
    HWND list = WinWindowFromID(WinWindowFromID(tasks, FID_CLIENT), 1);
    ASSERT_TRUE(
        PumpUntil([&] { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)) == 2; }));
    ASSERT_TRUE(
        PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == list && XFocus() == list; }));
    ASSERT_TRUE(Key("End"));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(PumpUntil([&] {
        return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == mine &&
               !(WinQueryWindowULong(mine, QWL_STYLE) & WS_MINIMIZED);
    }));
    EXPECT_FALSE(WinIsWindowVisible(tasks));
}

TEST_F(Shell, TaskListOfAnotherProcessesSystemMenuShowsTheShellsTaskList) {
    ASSERT_TRUE(Start());
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    HWND client = 0;
    HWND mine = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Mine", "Mine", 0, 0, 0, &client);
    ASSERT_NE(mine, 0u);
    ASSERT_TRUE(WinSetWindowPos(mine, HWND_TOP, 500, 100, 300, 200,
                                SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE));
    ASSERT_TRUE(WaitFor([&] { return PmQueryTaskListWindow() != 0; }));
    EXPECT_EQ(WinQueryWindow(PmQueryTaskListWindow(), QW_PARENT, FALSE), tasks);
    EXPECT_FALSE(WinIsWindowVisible(tasks));
    WinSendMsg(mine, WM_SYSCOMMAND, MPFROMSHORT(SC_TASKMANAGER), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_TRUE(PumpUntil([&] { return WinIsWindowVisible(tasks) != 0; }));
    // Once the shell is gone, nobody shows it.
    shell.Kill();
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab, tasks); }));
    EXPECT_EQ(PmQueryTaskListWindow(), 0u);
}

TEST_F(Shell, NewAndRenameAskForTheGroupsNameAndKeepItInTheProfile) {
    Write("Groups", "1");
    Write("Group0", "Tools\nMarker\ttrue\t");
    ASSERT_TRUE(Start());
    HWND groups = GroupMenu();
    ASSERT_NE(groups, 0u);
    auto count = [&] { return SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMCOUNT, 0, 0)); };
    auto text = [&](USHORT id) {
        char t[64] = "";
        WinSendMsg(groups, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof t), t);
        return std::string(t);
    };
    auto ask = [&](USHORT id, const char* title) {
        WinPostMsg(starter, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        HWND dlg = 0;
        // A dialog is shown before it takes the focus.
        EXPECT_TRUE(WaitFor(
            [&] { return (dlg = FrameTitled(title)) && WinIsWindowVisible(dlg) && FocusIn(dlg); }));
        return dlg;
    };
    // Cancel leaves everything as it was.
    ASSERT_TRUE(ask(0x0201, "New Group"));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return FrameTitled("New Group") == 0; }));
    EXPECT_EQ(count(), 5);
    // OK with a name adds the group, shown and checked.
    ASSERT_TRUE(ask(0x0201, "New Group"));
    ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "20", "Work"}), 0);
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return count() == 6; }));
    EXPECT_EQ(text(kGroupFirst + 1), "Work");
    EXPECT_TRUE(Checked(groups, kGroupFirst + 1));
    EXPECT_FALSE(Checked(groups, kGroupFirst));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(ProgramList(), LM_QUERYITEMCOUNT, 0, 0)), 0);
    EXPECT_EQ(Read("Groups"), "2");
    EXPECT_EQ(Read("Group1"), "Work");
    EXPECT_EQ(Read("Selected"), "1");
    // Rename starts from the old name, selected, so typing replaces it.
    ASSERT_TRUE(ask(0x0202, "Rename Group"));
    ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "20", "Play"}), 0);
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return text(kGroupFirst + 1) == "Play"; }));
    EXPECT_EQ(Read("Group1"), "Play");
    EXPECT_EQ(Read("Group0").substr(0, 5), "Tools");
    // An empty name is refused: the dialog stays until a name is given.
    HWND dlg = ask(0x0202, "Rename Group");
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(Key("BackSpace"));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitFor([&] {
        for (const std::string& l : BeepLog())
            if (l.rfind("alarm", 0) == 0)
                return true;
        return false;
    }));
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitFor([&] { return FrameTitled("Rename Group") == 0; }));
    EXPECT_EQ(text(kGroupFirst + 1), "Play");
}
