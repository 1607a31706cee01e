// The desktop walk benchmark. Builds a desktop of about 1000 windows on a
// private Xvfb (half of them foreign windows of a plain X client, half pm
// windows of two other pm processes, nested three deep), then times a full
// walk that reads class, text (WM_QUERYWINDOWPARAMS), style and rectangle
// of every window against `xwininfo -root -tree`, and prints the ratio.
// WALK_BENCH_NO_TEXT=1 leaves out the text queries, to see what they cost.
#include "pm/pm.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int in = -1;  // its stdin
    int out = -1; // its stdout
};

Child Spawn(const std::vector<std::string>& args, bool quiet = false) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) || pipe(outPipe))
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    if (quiet)
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, inPipe[1]);
    posix_spawn_file_actions_addclose(&fa, outPipe[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(inPipe[0]);
    close(outPipe[1]);
    c.in = inPipe[1];
    c.out = outPipe[0];
    return c;
}

std::string ReadLine(int fd) {
    std::string s;
    char ch;
    while (read(fd, &ch, 1) == 1 && ch != '\n')
        s += ch;
    return s;
}

void Stop(Child& c) {
    if (c.pid <= 0)
        return;
    close(c.in);
    kill(c.pid, SIGTERM);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
}

std::string Dir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

struct WalkCount {
    int windows = 0;
    int pmTexts = 0;
    long textBytes = 0;
};

void Walk(HWND parent, WalkCount& count) {
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char cls[100];
        WinQueryClassName(h, sizeof cls, cls);
        char text[101];
        WNDPARAMS wp{};
        wp.fsStatus = WPM_TEXT;
        wp.cchText = 100;
        wp.pszText = text;
        text[0] = '\0';
        if (!getenv("WALK_BENCH_NO_TEXT"))
            WinSendMsg(h, WM_QUERYWINDOWPARAMS, &wp, 0);
        ULONG style = WinQueryWindowULong(h, QWL_STYLE);
        RECTL r;
        WinQueryWindowRect(h, &r);
        SWP swp;
        WinQueryWindowPos(h, &swp);
        ++count.windows;
        count.textBytes += long(strlen(text)) + long(style & 1) + r.xRight * 0;
        if (cls[0] == '#' || strcmp(cls, "BenchClient") == 0)
            ++count.pmTexts;
        Walk(h, count);
    }
    WinEndEnumWindows(e);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeProcess(const std::vector<std::string>& args) {
    auto start = Clock::now();
    Child c = Spawn(args);
    close(c.in);
    char buf[65536];
    while (read(c.out, buf, sizeof buf) > 0) {
    }
    waitpid(c.pid, nullptr, 0);
    close(c.out);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
    // A private X server, ready when it names its display.
    int fdPipe[2];
    if (pipe(fdPipe))
        return 1;
    std::string fdArg = std::to_string(fdPipe[1]);
    pid_t xvfb = fork();
    if (xvfb == 0) {
        close(fdPipe[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fdPipe[1]);
    std::string display = ReadLine(fdPipe[0]);
    if (display.empty()) {
        fprintf(stderr, "walk_bench: Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    char runtime[] = "/tmp/pmbench-XXXXXX";
    if (!mkdtemp(runtime))
        return 1;
    setenv("XDG_RUNTIME_DIR", runtime, 1);

    std::string dir = Dir();
    Child x = Spawn({dir + "/bench_xclient", "50"});
    Child p1 = Spawn({dir + "/bench_pmclient", "25"});
    Child p2 = Spawn({dir + "/bench_pmclient", "25"});
    bool ok =
        ReadLine(x.out) == "ready" && ReadLine(p1.out) == "ready" && ReadLine(p2.out) == "ready";
    if (!ok) {
        fprintf(stderr, "walk_bench: a client did not start\n");
        return 1;
    }

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WalkCount warm;
    Walk(HWND_DESKTOP, warm);

    std::vector<double> walks, xwins, pmwins;
    WalkCount count;
    for (int i = 0; i < rounds; ++i) {
        count = WalkCount{};
        auto start = Clock::now();
        Walk(HWND_DESKTOP, count);
        walks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
        pmwins.push_back(TimeProcess({dir + "/pmwin", "tree"}));
    }
    double w = Median(walks), xw = Median(xwins), pw = Median(pmwins);
    printf("windows walked: %d (pm windows answering text queries: %d)\n", count.windows,
           count.pmTexts);
    printf("walk (in process, median of %d): %.2f ms\n", rounds, w);
    printf("xwininfo -root -tree (process):  %.2f ms\n", xw);
    printf("pmwin tree (process):            %.2f ms\n", pw);
    printf("ratio walk / xwininfo: %.2f\n", w / xw);
    printf("ratio pmwin tree / xwininfo: %.2f\n", pw / xw);

    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    Stop(x);
    Stop(p1);
    Stop(p2);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    // The runtime files of every process of the run (sockets, segments).
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return w / xw <= 2.0 ? 0 : 1;
}
