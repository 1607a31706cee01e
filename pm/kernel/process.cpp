// DosKillProcess.
#include "kernel/apiscope.h"
#include "pm/bsesess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <new>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// The parent of a process from /proc/<pid>/stat; 0 when unknown.
pid_t ParentOf(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "re");
    if (!f)
        return 0;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
    const char* close = std::strrchr(buf, ')');
    if (!close)
        return 0;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &ppid) != 2)
        return 0;
    return static_cast<pid_t>(ppid);
}

std::vector<pid_t> AllProcesses() {
    std::vector<pid_t> pids;
    DIR* d = opendir("/proc");
    if (!d)
        return pids;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        long v = std::strtol(e->d_name, &end, 10);
        if (end && *end == '\0' && v > 0)
            pids.push_back(static_cast<pid_t>(v));
    }
    closedir(d);
    return pids;
}

// Stops the process and every descendant (so none can fork away while the
// tree is collected), then kills them all.
void KillTree(pid_t root) {
    const pid_t self = getpid();
    std::set<pid_t> tree{root};
    if (root != self)
        kill(root, SIGSTOP);
    for (int round = 0; round < 64; ++round) {
        bool grown = false;
        for (pid_t p : AllProcesses()) {
            if (tree.count(p))
                continue;
            if (tree.count(ParentOf(p))) {
                tree.insert(p);
                if (p != self)
                    kill(p, SIGSTOP);
                grown = true;
            }
        }
        if (!grown)
            break;
    }
    bool killSelf = false;
    for (pid_t p : tree) {
        if (p == self) {
            killSelf = true;
            continue;
        }
        kill(p, SIGKILL);
    }
    if (killSelf)
        kill(self, SIGKILL);
}

} // namespace

USHORT DosKillProcess(USHORT fScope, PID pid) try {
    pm::ApiScope scope;
    if (fScope != DKP_PROCESSTREE && fScope != DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    // 0 and values beyond pid_t would name process groups or nothing.
    if (pid == 0 || pid > static_cast<PID>(INT_MAX))
        return ERROR_INVALID_PROCID;
    const pid_t p = static_cast<pid_t>(pid);
    if (kill(p, 0) != 0)
        return errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PROCID;
    try {
        if (fScope == DKP_PROCESSTREE) {
            KillTree(p);
            return NO_ERROR;
        }
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (kill(p, SIGKILL) != 0)
        return errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PROCID;
    return NO_ERROR;
}
PM_API_CATCH_CODE
