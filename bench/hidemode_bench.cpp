// What DeroDize costs: the program doradove on a private Xvfb, first idle
// while it waits for the idle time (CPU and context switches of every
// thread over a span, 60 s by default), then while the pointer bounces
// (CPU, and how fast the pointer goes).
//     hidemode_bench [IDLE_SECONDS [BOUNCE_SECONDS [ICONS_STAY]]]
// ICONS_STAY 0 turns off the keeping of icons in place, whose timer (four
// times a second, on the main thread) is the program's only other wake-up.
#include "app/options.h"
#include "pm/pm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Dir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string p(buf);
    return p.substr(0, p.rfind('/'));
}

pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (keepFd != 3 && keepFd >= 0) {
            dup2(keepFd, 3);
        }
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Starts Xvfb on a free display; its number, -1 on failure.
int StartXvfb(pid_t& pid) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 3);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {0};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    return n > 0 ? atoi(buf) : -1;
}

struct ThreadCost {
    double cpuSeconds = 0;
    long switches = 0;
};

// utime + stime and the context switches of every thread of the process.
std::map<int, ThreadCost> Costs(pid_t pid) {
    std::map<int, ThreadCost> out;
    std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(taskDir.c_str());
    if (!d)
        return out;
    long tick = sysconf(_SC_CLK_TCK);
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        int tid = atoi(e->d_name);
        ThreadCost c;
        std::ifstream stat(taskDir + "/" + e->d_name + "/stat");
        std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t close = s.rfind(')');
        if (close != std::string::npos) {
            std::istringstream in(s.substr(close + 2));
            std::string field;
            std::vector<std::string> f;
            while (in >> field)
                f.push_back(field);
            // Fields after the name: state is 3; utime 14 and stime 15.
            if (f.size() > 13)
                c.cpuSeconds = double(atol(f[11].c_str()) + atol(f[12].c_str())) / double(tick);
        }
        std::ifstream status(taskDir + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                c.switches += atol(line.substr(line.find(':') + 1).c_str());
        }
        out[tid] = c;
    }
    closedir(d);
    return out;
}

void Report(const char* what, const std::map<int, ThreadCost>& a,
            const std::map<int, ThreadCost>& b, double seconds) {
    double cpu = 0;
    long switches = 0;
    printf("%s over %.0f s:\n", what, seconds);
    for (auto& [tid, after] : b) {
        auto it = a.find(tid);
        ThreadCost before = it == a.end() ? ThreadCost{} : it->second;
        double c = after.cpuSeconds - before.cpuSeconds;
        long s = after.switches - before.switches;
        cpu += c;
        switches += s;
        printf("  thread %d: cpu %.3f s, %ld context switches\n", tid, c, s);
    }
    printf("  process: cpu %.2f %% of one core, %ld context switches (%.2f/s)\n",
           100.0 * cpu / seconds, switches, double(switches) / seconds);
}

HWND FindMain() {
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    HWND found = 0;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        CHAR text[32] = "";
        WinQueryWindowText(h, sizeof text, text);
        if (!found && strcmp(text, "Parlanizer") == 0)
            found = h;
    }
    WinEndEnumWindows(e);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    double idleSeconds = argc > 1 ? atof(argv[1]) : 60;
    double bounceSeconds = argc > 2 ? atof(argv[2]) : 20;

    char tmpl[] = "/tmp/hidemode-bench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    std::string dir = tmpl;
    pid_t xvfb = -1;
    int display = StartXvfb(xvfb);
    if (display < 0) {
        fprintf(stderr, "hidemode_bench: no Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("PM_PROFILE", (dir + "/OS2.INI").c_str(), 1);
    setenv("PM_DEVICES", (dir + "/dev").c_str(), 1);
    std::string bin = Dir() + "/../bin";
    setenv("LIBPATH", (Dir() + "/../lib").c_str(), 1);

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    OPTIONS o;
    DefaultOptions(&o);
    o.hideModeMinutes = 30; // far beyond the idle span
    o.soundFlags = 0;
    if (argc > 3)
        o.iconsStay = (USHORT)atoi(argv[3]);
    static const UCHAR format[2] = {6, 0};
    WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)FORMAT_KEY, (PVOID)format, 2);
    WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)OPTIONS_KEY, &o, OPTIONS_SIZE);

    pid_t host = Spawn({bin + "/doradove"});
    HWND main = 0;
    for (int i = 0; i < 2000 && !(main = FindMain()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int rc = 0;
    if (!main) {
        fprintf(stderr, "hidemode_bench: the program did not come up\n");
        rc = 1;
    } else {
        // Settled first: the start-up's own work is not measured.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        auto a = Costs(host);
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        auto b = Costs(host);
        Report("Waiting for the idle time", a, b, idleSeconds);

        WinPostMsg(main, WM_COMMAND, MPFROMSHORT(38), 0);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        POINTL p0{0, 0}, p1{0, 0};
        WinQueryPointerPos(HWND_DESKTOP, &p0);
        auto t0 = Clock::now();
        a = Costs(host);
        // The pointer's path, sampled, to see its pace.
        double path = 0;
        POINTL last = p0;
        while (std::chrono::duration<double>(Clock::now() - t0).count() < bounceSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            WinQueryPointerPos(HWND_DESKTOP, &p1);
            path += std::abs(double(p1.x - last.x));
            last = p1;
        }
        b = Costs(host);
        double span = std::chrono::duration<double>(Clock::now() - t0).count();
        Report("Bouncing", a, b, span);
        printf("  pointer: about %.0f pixels a second across\n", path / span);
    }
    if (host > 0) {
        kill(host, SIGTERM);
        waitpid(host, nullptr, 0);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::string rm = "rm -rf " + dir;
    if (system(rm.c_str()) != 0)
        rc = rc ? rc : 1;
    return rc;
}
