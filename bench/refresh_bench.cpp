// The window list's refresh benchmark. Builds the walk benchmark's desktop
// of about 1000 windows on a private Xvfb (half foreign windows of a plain X
// client, half pm windows of two other pm processes, nested three deep),
// then times RefreshList filling the main dialog's list box with every
// window (window texts, the whole tree) against `xwininfo -root -tree` on
// the same display, and prints the ratio. Exit status 1 above 2.0.
#include "app/globals.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "app/winlist.h"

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
    int in = -1;
    int out = -1;
};

Child Spawn(const std::vector<std::string>& args) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) || pipe(outPipe))
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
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

// A dialog with the main window's list box.
const DLGTITEM benchItems[] = {
    {WC_FRAME, "Parlanizer", WS_VISIBLE, 10, 10, 290, 108, DLG_MAIN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER, nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP, 3, 3, 284, 90, ID_LISTBOX, 0, nullptr},
};
const DLGTEMPLATE benchTemplate = {2, benchItems};

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 15;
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
        fprintf(stderr, "refresh_bench: Xvfb did not start\n");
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
    if (ReadLine(x.out) != "ready" || ReadLine(p1.out) != "ready" || ReadLine(p2.out) != "ready") {
        fprintf(stderr, "refresh_bench: a client did not start\n");
        return 1;
    }

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    DosSemSet((HSEM)&delaySemaphore);
    DefaultOptions(&Options);
    Options.listMode = 21;
    appliedOptions = Options;
    hwndMain = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, &benchTemplate, nullptr);
    if (!hwndMain) {
        fprintf(stderr, "refresh_bench: no dialog\n");
        return 1;
    }
    HWND list = WinWindowFromID(hwndMain, ID_LISTBOX);
    RefreshList(hwndMain, 0, 1);

    std::vector<double> refreshes, tops, xwins;
    for (int i = 0; i < rounds; ++i) {
        Options.listMode = 21;
        auto start = Clock::now();
        RefreshList(hwndMain, 0, 1);
        refreshes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Options.listMode = 23;
        start = Clock::now();
        RefreshList(hwndMain, 0, 1);
        tops.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
    }
    Options.listMode = 21;
    RefreshList(hwndMain, 0, 1);
    SHORT entries = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
    double r = Median(refreshes), t = Median(tops), xw = Median(xwins);
    printf("list entries (window texts, whole tree): %d\n", entries);
    printf("refresh, whole tree (median of %d):     %.2f ms\n", rounds, r);
    printf("refresh, top-level windows:             %.2f ms\n", t);
    printf("xwininfo -root -tree (process):         %.2f ms\n", xw);
    printf("ratio refresh / xwininfo: %.2f\n", r / xw);

    WinDestroyWindow(hwndMain);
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
    return r / xw <= 2.0 ? 0 : 1;
}
