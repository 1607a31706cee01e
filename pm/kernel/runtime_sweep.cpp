// What killed processes leave in the runtime directory: their queue
// sockets and their segment grants. Removed at the next start of any pm
// process of the user, only for processes and threads that are surely gone
// (a process id that was reused is told by its start time).
#include "kernel/segments_object.h"
#include "kernel/settings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::settings {

namespace {

// The boot time in seconds since the epoch; 0 when unknown.
time_t BootTime() {
    FILE* f = std::fopen("/proc/stat", "re");
    if (!f)
        return 0;
    char line[256];
    long long btime = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "btime %lld", &btime) == 1)
            break;
    std::fclose(f);
    return time_t(btime);
}

// Whether the queue socket of thread tid of process pid, made at `made`,
// belongs to no running thread.
bool QueueGone(pid_t pid, pid_t tid, time_t made) {
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    char task[64];
    std::snprintf(task, sizeof task, "/proc/%d/task/%d", int(pid), int(tid));
    struct stat st {};
    if (stat(task, &st) != 0 && errno == ENOENT)
        return true;
    // A process of that id that started after the socket was made is
    // another one.
    seg::ProcessId now = seg::Lookup(pid);
    static const time_t boot = BootTime();
    static const long hz = sysconf(_SC_CLK_TCK);
    if (now.pid == 0 || boot == 0 || hz <= 0)
        return false;
    time_t started = boot + time_t(now.start / uint64_t(hz));
    return started > made + 1;
}

bool OwnEntry(int dirFd, const char* name, mode_t type, struct stat& st) {
    return fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IFMT) == type &&
           st.st_uid == geteuid();
}

} // namespace

void SweepRuntimeDir(const std::string& dir) {
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            unsigned long pid = 0, tid = 0;
            char tail = 0;
            struct stat st {};
            if (std::sscanf(e->d_name, "q-%lu-%lu%c", &pid, &tid, &tail) == 2 && pid && tid &&
                pid < 0x7FFFFFFF && tid < 0x7FFFFFFF &&
                OwnEntry(dirfd(d), e->d_name, S_IFSOCK, st) &&
                QueueGone(pid_t(pid), pid_t(tid), st.st_mtime))
                unlinkat(dirfd(d), e->d_name, 0);
        }
        closedir(d);
    }
    if (DIR* d = opendir((dir + "/segments").c_str())) {
        while (dirent* e = readdir(d)) {
            unsigned long pid = 0;
            unsigned long long start = 0;
            char tail = 0;
            struct stat st {};
            if (std::sscanf(e->d_name, "grants-%lu-%llu%c", &pid, &start, &tail) == 2 && pid &&
                pid < 0x7FFFFFFF && OwnEntry(dirfd(d), e->d_name, S_IFREG, st) &&
                !(seg::Lookup(pid_t(pid)) == seg::ProcessId{pid_t(pid), start}))
                unlinkat(dirfd(d), e->d_name, 0);
        }
        closedir(d);
    }
}

} // namespace pm::settings
