// The desktop session of ./run: without a display it starts an X server of
// its own behind a VNC server on 127.0.0.1, says how to look at it, starts
// the platform's programs and the X clients, and ends them all on Ctrl+C.
#include "pmtest.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pmtest;

namespace {

class Session : public PmTest {
  protected:
    // The session's window tree as an X client sees it.
    std::string Tree(const std::string& display) {
        std::string out;
        RunCommand({"env", "DISPLAY=" + display, "xwininfo", "-root", "-tree"}, &out);
        return out;
    }
};

} // namespace

TEST_F(Session, HeadlessSessionShowsItsClientsAndEndsThemOnCtrlC) {
    Process::Options o;
    o.captureOutput = true;
    // A port away from the usual one, so that a session of the user's own
    // does not matter.
    o.env = {"DISPLAY=", "PM_SESSION_BIN=" PM_BIN_DIR,
             "PM_SESSION_VNC_PORT=" + std::to_string(6100 + getpid() % 500)};
    Process s;
    ASSERT_TRUE(s.Start({std::string(PM_SOURCE_DIR) + "/scripts/session", "--headless"}, o));
    std::string display, vnc, devices, line;
    while ((display.empty() || vnc.empty() || devices.empty()) && s.ReadLine(line, 30s)) {
        if (line.rfind("session: its devices are in ", 0) == 0) {
            devices = line.substr(28);
            devices.pop_back(); // the full stop
        }
        size_t at = line.find("display :");
        if (at != std::string::npos) {
            display = line.substr(at + 8);
            display = display.substr(0, display.find_first_not_of(":0123456789"));
        }
        if (line.find("VNC viewer at 127.0.0.1:") != std::string::npos)
            vnc = line;
    }
    ASSERT_FALSE(display.empty()) << s.Output();
    ASSERT_FALSE(vnc.empty());
    EXPECT_NE(vnc.find("password"), std::string::npos);
    // The VNC server listens on the loopback address only.
    std::string port = vnc.substr(vnc.find("127.0.0.1:") + 10);
    port = port.substr(0, port.find_first_not_of("0123456789"));
    EXPECT_TRUE(WaitFor([&] {
        std::string ss;
        RunCommand({"ss", "-ltnH", "sport = :" + port}, &ss);
        return ss.find("127.0.0.1:" + port) != std::string::npos &&
               ss.find("0.0.0.0:" + port) == std::string::npos;
    }));
    EXPECT_TRUE(WaitFor(
        [&] {
            std::string t = Tree(display);
            return t.find("\"xterm\"") != std::string::npos &&
                   t.find("\"xlogo\"") != std::string::npos &&
                   t.find("\"xclock\"") != std::string::npos;
        },
        30s))
        << Tree(display);
    // The keyboard-protect device serves in the session's device directory.
    EXPECT_TRUE(WaitFor([&] { return access((devices + "/KBPROT$").c_str(), F_OK) == 0; }));
    // What the session started: its children (the X server and the
    // clients) and the VNC server, which runs on its own.
    std::vector<pid_t> started;
    std::string out, vncPid;
    RunCommand({"pgrep", "-P", std::to_string(s.Pid())}, &out);
    RunCommand({"pgrep", "-f", "^x11vnc -display " + display + " "}, &vncPid);
    out += vncPid;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        if (int p = atoi(out.substr(at, end - at).c_str()); p > 0)
            started.push_back(pid_t(p));
        at = end + 1;
    }
    EXPECT_GE(started.size(), 5u) << out; // X server, VNC, device, three clients
    kill(s.Pid(), SIGINT);
    EXPECT_NE(s.Wait(30s), -1);
    // The display's number may go to another test's server at once; the
    // processes themselves are what must be gone.
    for (pid_t p : started) {
        EXPECT_NE(kill(p, 0), 0) << p;
    }
    // Its private directory goes with it.
    EXPECT_NE(access(devices.c_str(), F_OK), 0);
}
