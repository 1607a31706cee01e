// The program's window walk benchmark. On a private Xvfb it builds the same
// desktop as walk_bench (about 1000 windows: half foreign windows of a plain
// X client, half pm windows of two other pm processes, nested three deep),
// then times a full EnumWindowTree whose callback reads every window's text
// with QueryWindowTextAny (as the window list fills itself), against
// `xwininfo -root -tree` on the same display, and prints the ratio.
// Usage: winsys_bench [ROUNDS]. Exit code 1 when the desktop could not be
// built or the walk missed windows.
#include "winsys.h"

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

struct Tally {
    int windows = 0;
    int withText = 0;
    long textBytes = 0;
};

USHORT CountText(HWND hwnd, SHORT, PVOID context) {
    Tally* t = static_cast<Tally*>(context);
    char text[101];
    USHORT n = QueryWindowTextAny(hwnd, 100, text);
    ++t->windows;
    if (n) {
        ++t->withText;
        t->textBytes += n;
    }
    return 1;
}

USHORT CountOnly(HWND, SHORT, PVOID context) {
    ++static_cast<Tally*>(context)->windows;
    return 1;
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
    int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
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
        fprintf(stderr, "winsys_bench: Xvfb did not start\n");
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
        fprintf(stderr, "winsys_bench: a client did not start\n");
        return 1;
    }

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    Tally warm;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountText, &warm);

    std::vector<double> walks, bare, xwins;
    Tally tally;
    for (int i = 0; i < rounds; ++i) {
        tally = Tally{};
        auto start = Clock::now();
        EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountText, &tally);
        walks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Tally counted;
        start = Clock::now();
        EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, CountOnly, &counted);
        bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
    }
    double w = Median(walks), b = Median(bare), xw = Median(xwins);
    printf("windows walked: %d (with a text: %d, %ld characters)\n", tally.windows, tally.withText,
           tally.textBytes);
    printf("EnumWindowTree + QueryWindowTextAny (median of %d): %.2f ms\n", rounds, w);
    printf("EnumWindowTree alone (median of %d):                %.2f ms\n", rounds, b);
    printf("xwininfo -root -tree (process, median of %d):   %.2f ms\n", rounds, xw);
    printf("ratio walk / xwininfo: %.2f\n", w / xw);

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
    // 50 foreign and 50 pm top-level windows, each with 9 descendants.
    return tally.windows >= 1000 && tally.withText >= 1000 ? 0 : 1;
}
