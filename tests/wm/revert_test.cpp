// The main window under a real window manager that puts the X focus on the
// root right after it gave the frame the focus (fluxbox does, late, while
// it settles a new frame on a loaded machine): a second client does the
// same on purpose. pm gives the focus back, a bounded number of times; a
// client that goes on taking it leaves the window inactive, and pm's focus
// and activation agree with X's in the end.
#include "default_options.h"
#include "mainwin.h"
#include "wm.h"
#include "xwin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace mainwintest {
namespace {

// The most pm brings the focus back to a frame the manager is settling:
// giving it back itself, or asking the manager again once it took the
// frame in (the answer may come after a revert pm has not read yet).
constexpr int kTakeBacks = 3;
// A client that goes on putting the focus on the root.
constexpr int kForEver = 20;

class ManagerRevert : public MainWinTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        MainWinTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
        root = XRootId();
    }
    void TearDown() override {
        EndProgram();
        MainWinTest::TearDown();
        wm.Stop();
    }
    // The client that reverts the focus to the root `count` times.
    bool StartReverter(int count) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        std::string line;
        return reverter.Start({TestBinPath("focus_reverter"), "Parlanizer", std::to_string(count)},
                              o) &&
               reverter.ReadLine(line, 20s) && line == "ready";
    }
    // Everything the reverter said until now.
    std::vector<std::string> Heard() {
        if (!reverter.Write("ping\n"))
            return said;
        std::string line;
        while (reverter.ReadLine(line, 20s) && line != "pong")
            said.push_back(line);
        return said;
    }
    // The reverter reverts no more.
    bool StopReverter() {
        std::string line;
        return reverter.Write("stop\n") && reverter.ReadLine(line, 20s) && line == "stopped";
    }
    // The program, up: its main window back from where start-up parks it.
    bool StartProgram() {
        if (!WriteDefaultOptions())
            return false;
        Process::Options o;
        o.env = {std::string("LIBPATH=") + PM_LIB_DIR};
        if (!host.Start({BinPath("doradove")}, o))
            return false;
        return WaitFor(
            [&] {
                main_ = FindTop("Parlanizer");
                SWP swp{};
                return main_ && WinIsWindowVisible(main_) && WinQueryWindowPos(main_, &swp) &&
                       swp.cx > 0 && swp.x < 10336;
            },
            20s, 10ms);
    }
    // The program ends with its Cancel command; the reverter with it.
    void EndProgram() {
        if (main_ && host.Running()) {
            WinPostMsg(main_, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
            if (host.Wait(10s) < 0)
                host.Kill();
        }
        host.Wait(5s);
        host = Process();
        main_ = 0;
        reverter.Kill();
        reverter.Wait(5s);
        reverter = Process();
        said.clear();
    }
    // What pm and X say of the focus, for a failure.
    std::string State() {
        std::ostringstream s;
        s << std::hex << "pm focus 0x" << WinQueryFocus(HWND_DESKTOP, FALSE) << ", active 0x"
          << WinQueryActiveWindow(HWND_DESKTOP, FALSE) << ", X focus 0x" << XInputFocus()
          << " (main 0x" << main_ << ", Flash 0x" << Flash() << ", root 0x" << root << ")";
        return s.str();
    }
    HWND Flash() { return WinWindowFromID(main_, 20); }
    // The focus is on Flash for pm and for X, and the main window active.
    bool FocusOnFlash() {
        return WinQueryFocus(HWND_DESKTOP, FALSE) == Flash() && XInputFocus() == Flash() &&
               WinQueryActiveWindow(HWND_DESKTOP, FALSE) == main_;
    }
    pmtest::WindowManager wm;
    Process reverter;
    std::vector<std::string> said;
    unsigned long root = 0;
};

int Count(const std::vector<std::string>& lines, const std::string& word) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(word + " ", 0) == 0; }));
}

TEST_P(ManagerRevert, TheFocusComesBackABoundedNumberOfTimes) {
    // openbox itself gives the focus back to its last window whenever it
    // goes to the root; fluxbox leaves it there (and answers the focus
    // leaving its client with a revert of its own), so only pm brings it
    // back.
    bool managerFallsBack = GetParam() == "openbox";
    struct {
        int reverts;    // how often the other client puts the focus on the root
        bool comesBack; // the main window has the focus in the end
    } const cases[] = {
        {1, true},
        // pm stops giving it back and leaves the window inactive, as X has
        // no focus.
        {kForEver, managerFallsBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("reverts " + std::to_string(c.reverts));
        ASSERT_TRUE(StartReverter(c.reverts));
        ASSERT_TRUE(StartProgram());
        if (c.comesBack) {
            EXPECT_TRUE(WaitFor(
                [&] {
                    return FocusOnFlash() &&
                           Count(Heard(), "reverted") == (managerFallsBack ? c.reverts : 1);
                },
                20s, 10ms))
                << State();
        } else {
            EXPECT_TRUE(WaitFor(
                [&] {
                    return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == 0 &&
                           WinQueryFocus(HWND_DESKTOP, FALSE) == 0 && XInputFocus() == root;
                },
                20s, 10ms))
                << State();
        }
        std::vector<std::string> heard = Heard();
        std::string all;
        for (const std::string& l : heard)
            all += l + "; ";
        int reverted = Count(heard, "reverted"), back = Count(heard, "back");
        if (c.comesBack) {
            // Each revert came back.
            EXPECT_GE(reverted, 1) << all;
            EXPECT_EQ(back, reverted) << all;
        } else {
            // pm gave it back a few times, then left it away.
            EXPECT_GE(reverted, 1) << all;
            EXPECT_LE(back, kTakeBacks) << all;
            EXPECT_EQ(reverted, back + 1) << all;
            // A click on the window activates it again, with the focus.
            ASSERT_TRUE(StopReverter());
            heard = Heard();
            EXPECT_EQ(Count(heard, "reverted"), reverted) << all;
            ASSERT_TRUE(ClickOn(WinWindowFromID(main_, FID_TITLEBAR)));
            EXPECT_TRUE(WaitFor(
                [&] {
                    HWND f = WinQueryFocus(HWND_DESKTOP, FALSE);
                    return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == main_ && f &&
                           WinIsChild(f, main_) && XInputFocus() == f;
                },
                20s, 10ms))
                << State();
        }
        EndProgram();
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, ManagerRevert, ::testing::ValuesIn(pmtest::RealWindowManagers()),
                         pmtest::WindowManagerName());

} // namespace
} // namespace mainwintest
