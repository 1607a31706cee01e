// The explore box's cost: the real program with its explore box open for
// 10 s over a still pointer on the benchmark desktop, its CPU time over that
// time, against `xdotool getmouselocation` run ten times a second for the
// same 10 s. One run of each; both figures in percent of one core.
#include "desktop.h"

#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace bench;

constexpr int kSeconds = 10;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// User and system time of a process in seconds, from /proc.
double CpuSeconds(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char buf[1024] = "";
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    const char* p = strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    if (!p ||
        sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

HWND FindTop(const char* title) {
    HWND found = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char text[64] = "";
        WinQueryWindowText(h, sizeof text, text);
        if (!found && strcmp(text, title) == 0)
            found = h;
    }
    WinEndEnumWindows(e);
    return found;
}

HWND WaitForTop(const char* title) {
    for (int i = 0; i < 400; ++i) {
        if (HWND h = FindTop(title))
            return h;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

double ChildrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main() {
    Desktop desktop;
    if (!desktop.Start("explore_bench"))
        return 1;
    char profile[] = "/tmp/pmbench-profile-XXXXXX";
    int fd = mkstemp(profile);
    if (fd < 0)
        return 1;
    close(fd);
    unlink(profile);
    setenv("PM_PROFILE", profile, 1);
    setenv("LIBPATH", (Dir() + "/../lib").c_str(), 1);
    std::string zeros;
    for (int i = 0; i < 40; ++i)
        zeros += " 00";
    TimeProcess({Dir() + "/pmprf", "set", "DoradoVE", "FormatID", "06 00"});
    TimeProcess({Dir() + "/pmprf", "set", "DoradoVE", "ParlanOptions",
                 "17 00 12 00 00 00 00 00" + zeros + " 0F 00 02 00 00 00 00 00 01 00"});

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    pid_t program = Spawn({Dir() + "/doradove"});
    HWND main = program > 0 ? WaitForTop("Parlanizer") : 0;
    if (!main) {
        fprintf(stderr, "explore_bench: the program did not start\n");
        return 1;
    }
    WinPostMsg(main, WM_COMMAND, MPFROMSHORT(39), 0);
    if (!WaitForTop("Explore Windows With Mouse")) {
        fprintf(stderr, "explore_bench: no explore box\n");
        return 1;
    }
    TimeProcess({"xdotool", "mousemove", "400", "300"});
    // Let the box describe the window once, then hold still.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    double before = CpuSeconds(program);
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    double explore = (CpuSeconds(program) - before) / kSeconds * 100;

    double childrenBefore = ChildrenCpuSeconds();
    auto start = Clock::now();
    for (int i = 0; i < kSeconds * 10; ++i) {
        TimeProcess({"xdotool", "getmouselocation"});
        auto next = start + std::chrono::milliseconds(100 * (i + 1));
        std::this_thread::sleep_until(next);
    }
    double xdotool = (ChildrenCpuSeconds() - childrenBefore) / kSeconds * 100;

    printf("explore box over a still pointer: %.2f %% of one core for %d s\n", explore, kSeconds);
    printf("xdotool getmouselocation at 10 Hz: %.2f %% of one core for %d s\n", xdotool, kSeconds);
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    unlink(profile);
    return explore <= 1.0 ? 0 : 1;
}
