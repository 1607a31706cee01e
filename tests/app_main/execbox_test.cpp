// The Execute dialog of the real program: a command file typed with its
// parameters runs in the working path given, a missing program or an
// invalid working path is reported and the box stays open for a
// correction, the title reaches the started program's window.
#include "mainwin.h"
#include "xwin.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace mainwintest {
namespace {

namespace fs = std::filesystem;

class ExecuteBoxTest : public MainWinTest {
  protected:
    void SetUp() override {
        MainWinTest::SetUp();
        fs::create_directories(TempDir() + "/bin");
        fs::create_directories(TempDir() + "/work");
        std::ofstream(TempDir() + "/bin/prog.cmd")
            << "#!/bin/sh\necho \"$# $*\" > \"$OUT.tmp\"; pwd >> \"$OUT.tmp\"; "
               "mv \"$OUT.tmp\" \"$OUT\"\n";
        chmod((TempDir() + "/bin/prog.cmd").c_str(), 0755);
        oldPath_ = getenv("PATH") ? getenv("PATH") : "";
        // The program inherits both; C: is the root of the Linux disk.
        setenv("PATH", (TempDir() + "/bin:" + oldPath_).c_str(), 1);
        setenv("OUT", (TempDir() + "/out").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        MainWinTest::TearDown();
    }
    // The drive path of a directory of the test.
    std::string DrivePath(const std::string& hostPath) {
        std::string p = "C:" + hostPath;
        for (char& c : p)
            if (c == '/')
                c = '\\';
        return p;
    }
    // The message box titled title, once it is up.
    HWND WaitForMessage(const std::string& title) {
        HWND message = 0;
        WaitFor(
            [&] {
                message = FindTop(title);
                return message && WinIsWindowVisible(message);
            },
            10s, 5ms);
        return message;
    }
    // The box once it is up: shown, with the focus its dialog gives the
    // program field. Until then the box may still take the focus there
    // itself, away from a field the test clicked, in the middle of typing.
    HWND OpenBox() {
        Command(40);
        HWND box = 0;
        if (!WaitFor(
                [&] {
                    box = FindTop("Execute A Program or Command File");
                    return box && WinIsWindowVisible(box) &&
                           WinQueryFocus(HWND_DESKTOP, FALSE) == WinWindowFromID(box, 50);
                },
                10s, 5ms))
            ADD_FAILURE() << "the box is not up with the focus on its program field, focus "
                          << WinQueryFocus(HWND_DESKTOP, FALSE) << ", X focus " << XInputFocus();
        return box;
    }
    // Gives a field the focus with a click, replaces its text by typing.
    // Keys go where pm's focus is when the program takes them: both X and
    // pm must have the field first.
    bool TypeInto(HWND box, USHORT id, const std::string& text) {
        HWND field = WinWindowFromID(box, id);
        if (!ClickOn(field) || !WaitFor(
                                   [&] {
                                       return XInputFocus() == field &&
                                              WinQueryFocus(HWND_DESKTOP, FALSE) == field;
                                   },
                                   5s, 5ms)) {
            ADD_FAILURE() << "no focus on " << id << ": " << WinQueryFocus(HWND_DESKTOP, FALSE)
                          << ", X focus " << XInputFocus();
            return false;
        }
        // The whole text is selected, then typed over.
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 1000), 0);
        if (!Xdo({"key", "Delete"}) || !WaitFor([&] { return TextOf(field).empty(); }, 5s, 5ms)) {
            ADD_FAILURE() << "not emptied: " << TextOf(field);
            return false;
        }
        if (!text.empty() && !Xdo({"type", "--delay", "1", text}))
            return false;
        if (!WaitFor([&] { return TextOf(field) == text; }, 5s, 5ms)) {
            ADD_FAILURE() << "typed " << TextOf(field) << "; focus "
                          << WinQueryFocus(HWND_DESKTOP, FALSE) << ", X focus " << XInputFocus();
            return false;
        }
        return true;
    }
    // The texts of a window's descendants.
    std::vector<std::string> TextsBelow(HWND hwnd) {
        std::vector<std::string> texts;
        for (HWND h : ChildrenOf(hwnd)) {
            texts.push_back(TextOf(h));
            for (const std::string& t : TextsBelow(h))
                texts.push_back(t);
        }
        return texts;
    }
    std::string Out() {
        std::ifstream in(TempDir() + "/out");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string oldPath_;
};

TEST_F(ExecuteBoxTest, ACommandFileRunsWithItsParametersInTheWorkingPath) {
    ASSERT_TRUE(StartHost());
    HWND box = OpenBox();
    ASSERT_NE(box, 0u);
    HWND program = WinWindowFromID(box, 50);
    // The working path shows the program's current drive and directory.
    EXPECT_EQ(TextOf(WinWindowFromID(box, 51)).rfind("C:\\", 0), 0u);
    ASSERT_TRUE(WaitFor([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == program; }, 5s));
    ASSERT_TRUE(TypeInto(box, 51, DrivePath(TempDir() + "/work")));
    ASSERT_TRUE(TypeInto(box, 50, "  prog   /x  two  "));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(WaitFor([&] { return !Out().empty(); }, 10s));
    EXPECT_EQ(Out(), "2 /x two\n" + fs::canonical(TempDir() + "/work").string() + "\n");
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s));
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

TEST_F(ExecuteBoxTest, AMissingProgramIsReportedWithThePathTriedAndTheBoxStays) {
    ASSERT_TRUE(StartHost());
    const std::string work = DrivePath(TempDir() + "/work");
    struct Case {
        std::string typed;
        std::string tried; // in the message and then in the field
        const char* extensions;
    } cases[] = {
        {work + "\\nope /a", Upper(work + "\\nope"), ".CMD/.EXE"},
        // Not found along PATH: the name as it was looked for.
        {"nope /a b", "NOPE", ".CMD/.EXE"},
        {"nope.exe", "NOPE.EXE", ""},
    };
    HWND box = OpenBox();
    ASSERT_NE(box, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(TypeInto(box, 51, work));
        ASSERT_TRUE(TypeInto(box, 50, c.typed));
        ASSERT_TRUE(Key("Return"));
        HWND message = WaitForMessage("Parlan - Error #26");
        ASSERT_NE(message, 0u);
        const std::string wanted = "Unable to locate or execute:\n" + c.tried + c.extensions +
                                   "\r\rEnsure that the program information\ris correct";
        bool found = false;
        for (const std::string& t : TextsBelow(message))
            found = found || t.rfind(wanted, 0) == 0;
        EXPECT_TRUE(found) << wanted;
        // The field shows the path tried, without extension and parameters.
        EXPECT_EQ(TextOf(WinWindowFromID(box, 50)), c.tried);
        WinPostMsg(message, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
        EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, message); }, 5s));
        EXPECT_TRUE(WinIsWindowVisible(box));
        EXPECT_TRUE(WaitFor(
            [&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == WinWindowFromID(box, 50); }, 5s));
    }
    // A second Execute command while the box is open only beeps.
    const size_t beeps = BeepLog().size();
    Command(40);
    EXPECT_TRUE(WaitFor([&] { return BeepLog().size() > beeps; }, 5s));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s));
    EXPECT_TRUE(Out().empty());
}

TEST_F(ExecuteBoxTest, AnInvalidWorkingPathStartsNothing) {
    ASSERT_TRUE(StartHost());
    const std::string bad[] = {"C:\\NO\\SUCH\\DIRECTORY", "Q:\\",
                               "C:" + TempDir() + "/bin/prog.cmd"};
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        HWND box = OpenBox();
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(TypeInto(box, 51, path));
        ASSERT_TRUE(TypeInto(box, 50, "prog"));
        ASSERT_TRUE(Key("Return"));
        HWND message = WaitForMessage("Parlan - Error #27");
        ASSERT_NE(message, 0u);
        WinPostMsg(message, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
        EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, message); }, 5s));
        EXPECT_TRUE(WaitFor(
            [&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == WinWindowFromID(box, 51); }, 5s));
        WinPostMsg(box, WM_CLOSE, 0, 0);
        EXPECT_TRUE(
            WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s));
    }
    EXPECT_TRUE(Out().empty());
}

TEST_F(ExecuteBoxTest, KeysTypedWhileTheProgramIsBusyAllArrive) {
    // The program reads nothing while the keys are typed, and then finds
    // them all at once with its hook's reports of them: more than its
    // queue holds for posted messages.
    ASSERT_TRUE(StartHost());
    HWND box = OpenBox();
    ASSERT_NE(box, 0u);
    HWND field = WinWindowFromID(box, 51);
    ASSERT_TRUE(TypeInto(box, 51, "")); // focused and emptied
    const std::string text = "C:\\NO\\SUCH\\DIRECTORY\\AND\\NONE\\BELOW\\IT";
    ASSERT_EQ(kill(host.Pid(), SIGSTOP), 0);
    bool typed = Xdo({"type", "--delay", "1", text});
    ASSERT_EQ(kill(host.Pid(), SIGCONT), 0);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(WaitFor([&] { return TextOf(field) == text; }, 10s)) << "typed " << TextOf(field);
    WinPostMsg(box, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s));
}

TEST_F(ExecuteBoxTest, TheTitleReachesTheStartedProgramsWindow) {
    ASSERT_TRUE(StartHost());
    struct Case {
        std::string program;
        const char* title;
    } cases[] = {{"", "An Empty Entry"},
                 {DrivePath(BinPath("pmvio")), "A VIO Window"},
                 // An X program found by name along PATH, which knows
                 // nothing of sessions.
                 {"xlogo", "An X Program"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HWND box = OpenBox();
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(TypeInto(box, 52, c.title));
        ASSERT_TRUE(TypeInto(box, 51, DrivePath(TempDir() + "/work")));
        ASSERT_TRUE(TypeInto(box, 50, c.program));
        ASSERT_TRUE(Key("Return"));
        HWND started = 0;
        EXPECT_TRUE(WaitFor(
            [&] {
                started = FindTop(c.title);
                return started != 0;
            },
            20s, 20ms));
        EXPECT_TRUE(
            WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s));
        // As any other client reads it.
        if (started) {
            EXPECT_EQ(XpropText(started, "WM_NAME"),
                      std::string("WM_NAME(STRING) = \"") + c.title + "\"\n");
        }
        PID pid = 0;
        TID tid = 0;
        if (started && WinQueryWindowProcess(started, &pid, &tid) && pid > 0) {
            // It runs in the working path given.
            std::error_code ec;
            EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec),
                      fs::canonical(TempDir() + "/work"))
                << "process " << pid << ": " << ec.message();
            kill(pid, SIGKILL);
        }
    }
}

} // namespace
} // namespace mainwintest
