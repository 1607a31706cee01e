#include "desktop.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

std::string ReadLine(int fd) {
    std::string s;
    char ch;
    while (read(fd, &ch, 1) == 1 && ch != '\n')
        s += ch;
    return s;
}

} // namespace

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Dir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

Desktop::Child Desktop::Spawn(const std::vector<std::string>& args) {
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

void Desktop::Stop(Child& c) {
    if (c.pid <= 0)
        return;
    close(c.in);
    kill(c.pid, SIGTERM);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
    c.pid = -1;
}

double TimeProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out))
        return 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    char buf[65536];
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return MsSince(start);
}

int SizeArg(int argc, char** argv, int at) {
    if (argc <= at)
        return 1000;
    char* end = nullptr;
    long n = strtol(argv[at], &end, 10);
    return end && *end == '\0' && n >= 1000 && n <= 30000 ? int(n) : 0;
}

bool Desktop::Start(const char* who, int windows) {
    std::string foreignTops = std::to_string(std::max(50, (windows - 500) / 10));
    return Start(
        who, {{"bench_xclient", foreignTops}, {"bench_pmclient", "25"}, {"bench_pmclient", "25"}});
}

bool Desktop::Start(const char* who, const std::vector<std::vector<std::string>>& clients) {
    // A private X server, ready when it names its display.
    int fdPipe[2];
    if (pipe(fdPipe))
        return false;
    std::string fdArg = std::to_string(fdPipe[1]);
    xvfb_ = fork();
    if (xvfb_ == 0) {
        close(fdPipe[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fdPipe[1]);
    std::string display = ReadLine(fdPipe[0]);
    close(fdPipe[0]);
    if (display.empty()) {
        fprintf(stderr, "%s: Xvfb did not start\n", who);
        return false;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    char runtime[] = "/tmp/pmbench-XXXXXX";
    if (!mkdtemp(runtime))
        return false;
    runtime_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    std::string dir = Dir();
    for (std::vector<std::string> args : clients) {
        args[0] = dir + "/" + args[0];
        clients_.push_back(Spawn(args));
    }
    for (const Child& c : clients_)
        if (c.pid <= 0 || ReadLine(c.out) != "ready") {
            fprintf(stderr, "%s: a client did not start\n", who);
            return false;
        }
    return true;
}

Desktop::~Desktop() {
    for (Child& c : clients_)
        Stop(c);
    if (xvfb_ > 0) {
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
    }
    // The runtime files of every process of the run (sockets, segments).
    if (!runtime_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

} // namespace bench
