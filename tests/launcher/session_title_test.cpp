// The title of a session started with DosStartSession on the window of an X
// program that knows nothing of pm: its first top-level window gets it
// (WM_NAME and _NET_WM_NAME), as another client (xprop) reads it; a window
// of another process does not; the program may rename its window later.
#include "pm/pm.h"
#include "pmtest.h"
#include "wm.h"
#include "xwin.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace pmtest;

class SessionTitleTest : public PmXTest {
  protected:
    void SetUp() override {
        PmXTest::SetUp();
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_NE(hmq_, 0u);
    }
    void TearDown() override {
        for (PID p : started_)
            kill(pid_t(p), SIGTERM);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
        PmXTest::TearDown();
    }
    USHORT Start(const char* name, const char* inputs, const char* title, PID& pid) {
        STARTDATA sd{};
        sd.Length = sizeof sd;
        sd.Related = SSF_RELATED_INDEPENDENT;
        sd.FgBg = SSF_FGBG_FORE;
        sd.PgmTitle = title;
        sd.PgmName = name;
        sd.PgmInputs = reinterpret_cast<const BYTE*>(inputs);
        sd.InheritOpt = SSF_INHERTOPT_PARENT;
        USHORT id = 0;
        USHORT rc = DosStartSession(&sd, &id, &pid);
        if (rc == NO_ERROR)
            started_.push_back(pid);
        return rc;
    }
    // The shown top-level window of a process, as the server knows its
    // client (pm asks X-Resource).
    HWND TopOf(PID pid) {
        HWND found = 0;
        WaitFor(
            [&] {
                HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
                while (HWND h = WinGetNextWindow(e)) {
                    WinLockWindow(h, FALSE);
                    PID p = 0;
                    TID t = 0;
                    if (!found && WinIsWindowVisible(h) && WinQueryWindowProcess(h, &p, &t) &&
                        p == pid)
                        found = h;
                }
                WinEndEnumWindows(e);
                return found != 0;
            },
            20s, 10ms);
        return found;
    }
    // The program's own X window: the top-level window itself, or under a
    // window manager the client inside the manager's frame (the first one
    // down with WM_CLASS).
    unsigned long ClientOf(HWND top) {
        std::vector<unsigned long> level = {top};
        for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
            std::vector<unsigned long> next;
            for (unsigned long id : level) {
                if (!XpropText(id, "WM_CLASS").empty())
                    return id;
                std::string out;
                RunCommand({"xwininfo", "-children", "-id", XHex(id)}, &out, 5s);
                size_t at = out.find("child");
                while (at != std::string::npos &&
                       (at = out.find("\n     0x", at)) != std::string::npos) {
                    next.push_back(strtoul(out.c_str() + at + 6, nullptr, 16));
                    ++at;
                }
            }
            level = next;
        }
        return 0;
    }
    // What xprop prints of both names, once WM_NAME reads `name`.
    bool NamedAs(unsigned long h, const std::string& name) {
        return WaitFor(
            [&] { return XpropText(h, "WM_NAME") == "WM_NAME(STRING) = \"" + name + "\"\n"; }, 10s,
            20ms);
    }
    std::string NetName(unsigned long h) { return XpropText(h, "_NET_WM_NAME"); }
    // A drive path of a file of the test (C: is the root of the Linux disk).
    std::string DrivePath(const std::string& host) {
        std::string p = "C:" + host;
        for (char& c : p)
            if (c == '/')
                c = '\\';
        return p;
    }

    HAB hab_ = 0;
    HMQ hmq_ = 0;
    std::vector<PID> started_;
};

// On a bare display and under window managers, which take the window into
// frames of their own.
class SessionTitleUnderTest : public SessionTitleTest,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(SessionTitleUnderTest, AnXProgramStartedByNameShowsTheTitle) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start(GetParam()));
    struct Case {
        const char* title;
        const char* wmName;  // as xprop prints WM_NAME (STRING, Latin-1)
        const char* netName; // as xprop prints _NET_WM_NAME (UTF-8)
    } cases[] = {
        {"Session Logo", "Session Logo", "_NET_WM_NAME(UTF8_STRING) = \"Session Logo\"\n"},
        // No title: the program's own name stays.
        {"", "xlogo", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PID pid = 0;
        ASSERT_EQ(Start("xlogo", "-geometry 120x90+40+40", c.title, pid), NO_ERROR);
        HWND top = TopOf(pid);
        ASSERT_NE(top, 0u);
        unsigned long w = ClientOf(top);
        ASSERT_NE(w, 0u);
        EXPECT_TRUE(NamedAs(w, c.wmName)) << XpropText(w, "WM_NAME");
        if (c.netName) {
            EXPECT_EQ(NetName(w), c.netName);
        }
        kill(pid_t(pid), SIGTERM);
    }
}

INSTANTIATE_TEST_SUITE_P(Wm, SessionTitleUnderTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

// A title beyond ASCII: Latin-1 in WM_NAME, UTF-8 in _NET_WM_NAME; pm's own
// reading of the window gives it back as it was given.
TEST_F(SessionTitleTest, TheTitleIsLatin1AndUtf8) {
    const std::string title = "Gr\xc3\xbc\xc3\x9f"
                              "e \xc3\xa0 tous"; // "Grüße à tous"
    PID pid = 0;
    ASSERT_EQ(Start("xlogo", "", title.c_str(), pid), NO_ERROR);
    HWND w = TopOf(pid);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(WaitFor([&] { return NetName(w).find("tous") != std::string::npos; }, 10s, 20ms))
        << NetName(w);
    std::string out;
    ASSERT_EQ(
        RunCommand({"xprop", "-id", XHex(w), "-notype", "8s", "-f", "WM_NAME", "8s", "WM_NAME"},
                   &out),
        0);
    EXPECT_NE(out.find("Gr\\374\\337e \\340 tous"), std::string::npos) << out;
    char text[64] = "";
    WinQueryWindowText(w, sizeof text, text);
    EXPECT_EQ(std::string(text), title);
}

// A command file's program is the session's: its window gets the title, a
// window another process maps meanwhile keeps its own.
TEST_F(SessionTitleTest, TheWindowOfACommandFilesProgramAndNoOther) {
    const std::string go = TempDir() + "/go";
    setenv("GO", go.c_str(), 1);
    std::string script = WriteFile("later.cmd",
                                   "#!/bin/sh\nwhile [ ! -e \"$GO\" ]; do sleep 0.05; done\n"
                                   "exec xlogo -title \"own name\"\n",
                                   0755);
    PID sh = 0;
    ASSERT_EQ(Start(DrivePath(script).c_str(), "", "From The File", sh), NO_ERROR);
    Process bystander;
    ASSERT_TRUE(bystander.Start({"xlogo", "-title", "bystander"}));
    HWND other = TopOf(PID(bystander.Pid()));
    ASSERT_NE(other, 0u);
    std::ofstream(go) << "go\n";
    // exec keeps the process: the script's id is xlogo's.
    HWND w = TopOf(sh);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(NamedAs(w, "From The File")) << XpropText(w, "WM_NAME");
    EXPECT_TRUE(NamedAs(other, "bystander")) << XpropText(other, "WM_NAME");
    unsetenv("GO");
}

// The title is given once; the program's own renaming afterwards stands.
TEST_F(SessionTitleTest, TheProgramMayRenameItsWindowLater) {
    const std::string go = TempDir() + "/rename";
    setenv("GO", go.c_str(), 1);
    PID pid = 0;
    // The program's inputs are split at blanks, double quotes grouping.
    ASSERT_EQ(Start("xterm",
                    "-T own -e sh -c \"while [ ! -e $GO ]; do sleep 0.05; done; "
                    "printf '\\033]2;Renamed\\007'; exec sleep 60\"",
                    "Given Title", pid),
              NO_ERROR);
    HWND w = TopOf(pid);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(NamedAs(w, "Given Title")) << XpropText(w, "WM_NAME");
    std::ofstream(go) << "go\n";
    EXPECT_TRUE(NamedAs(w, "Renamed")) << XpropText(w, "WM_NAME");
    unsetenv("GO");
}

// The server gives a new client the ids of one that went: the process of
// the new client's window is its own, also right after the other's was
// asked for.
TEST_F(SessionTitleTest, AWindowsProcessIsItsClientsAlsoWhenTheIdsComeAgain) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Process gone;
        ASSERT_TRUE(gone.Start({"xlogo", "-title", "gone"}));
        HWND old = TopOf(PID(gone.Pid()));
        ASSERT_NE(old, 0u);
        gone.Kill();
        ASSERT_TRUE(WaitFor([&] { return !WinIsWindow(hab_, old); }, 10s, 5ms));
        Process next;
        ASSERT_TRUE(next.Start({"xlogo", "-title", "next"}));
        HWND w = 0;
        ASSERT_TRUE(WaitFor([&] { return (w = WindowNamed("next")) != 0; }, 20s, 5ms));
        PID pid = 0;
        TID tid = 0;
        // A cached process is looked at again within a moment (a walk pays
        // once per client); the server's answer for the ids, long before.
        EXPECT_TRUE(
            WaitFor([&] { return WinQueryWindowProcess(w, &pid, &tid) && pid == PID(next.Pid()); },
                    1s, 5ms))
            << "the window of " << next.Pid() << " said " << pid << ", the one before was "
            << gone.Pid() << (HIUSHORT(w) == HIUSHORT(old) ? " with the same ids" : "");
    }
}

} // namespace
