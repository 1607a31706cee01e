// The test support itself: the private X server comes up and takes clients,
// settings reach child processes, bounded waits give up.
#include "pmtest.h"
#include "wm.h"

#include <cstdlib>

using namespace pmtest;

class HarnessTest : public PmXTest {};

TEST_F(HarnessTest, PrivateXServerTakesClients) {
    std::string out;
    ASSERT_EQ(RunCommand({"xdpyinfo"}, &out), 0) << out;
    EXPECT_NE(out.find("name of display:    " + TestDisplay()), std::string::npos) << out;
}

TEST_F(HarnessTest, ChildSeesTheTestSettings) {
    std::string out;
    ASSERT_EQ(RunCommand({"sh", "-c", "echo $PM_PROFILE $PM_DEVICES $PM_BEEP_LOG"}, &out), 0);
    EXPECT_EQ(out, ProfilePath() + " " + DevicesDir() + " " + BeepLogPath() + "\n");
}

TEST_F(HarnessTest, WaitForGivesUpAfterItsBound) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitFor([] { return false; }, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    int calls = 0;
    EXPECT_TRUE(WaitFor([&] { return ++calls == 3; }, 1s));
}

TEST_F(HarnessTest, ProcessExitCodeAndLines) {
    Process p;
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    ASSERT_TRUE(p.Start({"sh", "-c", "read x; echo got $x; exit 7"}, o));
    ASSERT_TRUE(p.Write("hello\n"));
    std::string line;
    ASSERT_TRUE(p.ReadLine(line));
    EXPECT_EQ(line, "got hello");
    EXPECT_EQ(p.Wait(), 7);
}

class WindowManagerFixture : public PmXTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowManagerFixture, StartsAnnouncedAndStopsGone) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start(GetParam()));
    EXPECT_NE(SupportingWmCheck(), 0u);
    wm.Stop();
    EXPECT_EQ(SupportingWmCheck(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Real, WindowManagerFixture, ::testing::ValuesIn(RealWindowManagers()),
                         WindowManagerName());
