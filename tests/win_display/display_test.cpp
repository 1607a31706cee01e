// When the X server goes away under a busy pm program, the program ends as
// after WM_QUIT: its message loops end and it returns normally.
#include "pmtest.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace pmtest;

class DisplayGone : public PmTest {};

TEST_F(DisplayGone, ABusyProgramEndsAsAfterQuit) {
    XServer server;
    ASSERT_TRUE(server.Start());
    Process p;
    Process::Options o;
    o.captureOutput = true;
    o.env = {"DISPLAY=" + server.Display()};
    ASSERT_TRUE(p.Start({TestBinPath("busy_child")}, o));
    std::string line;
    ASSERT_TRUE(p.ReadLine(line, 20s));
    ASSERT_EQ(line, "running");
    kill(server.Pid(), SIGKILL);
    server.Stop();
    EXPECT_EQ(p.Wait(20s), 0);
    ASSERT_TRUE(p.ReadLine(line, 5s)) << p.Output();
    EXPECT_EQ(line, "quit");
}

} // namespace
