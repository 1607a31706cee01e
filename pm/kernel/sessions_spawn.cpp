// Starting the process of a session. Callers are multithreaded X programs:
// related sessions use posix_spawn; independent ones a double fork whose
// children make only async-signal-safe calls.
#include "kernel/sessions.h"

#include "pm/bsesess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pm::sessions {

namespace {

struct Arrays {
    std::vector<char*> argv;
    std::vector<char*> envp;
};

Arrays MakeArrays(const Launch& l) {
    Arrays a;
    for (const auto& s : l.argv)
        a.argv.push_back(const_cast<char*>(s.c_str()));
    a.argv.push_back(nullptr);
    for (const auto& s : l.env)
        a.envp.push_back(const_cast<char*>(s.c_str()));
    a.envp.push_back(nullptr);
    return a;
}

USHORT SpawnRelated(const Launch& l, pid_t& pid) {
    Arrays a = MakeArrays(l);
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t fa;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&fa);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!l.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&fa, l.workingDir.c_str());
    int err = posix_spawn(&pid, l.path.c_str(), &fa, &attr, a.argv.data(), a.envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return err == 0 ? NO_ERROR : ExecError(err);
}

// Records on the report pipe of an independent start.
struct Report {
    int kind; // 1: the process id of the program, 2: errno of a failure
    int value;
};

[[noreturn]] void Fail(int pipeFd, int err) {
    Report r{2, err};
    ssize_t ignored = write(pipeFd, &r, sizeof r);
    (void)ignored;
    _exit(127);
}

USHORT SpawnIndependent(const Launch& l, pid_t& pid) {
    Arrays a = MakeArrays(l);
    const char* path = l.path.c_str();
    const char* dir = l.workingDir.empty() ? nullptr : l.workingDir.c_str();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    pid_t middle = _Fork(); // no fork handlers: the child makes only safe calls
    if (middle < 0) {
        int err = errno;
        close(fds[0]);
        close(fds[1]);
        return ExecError(err);
    }
    if (middle == 0) {
        // The intermediate child: fork the program and leave, so that the
        // program is no child of the caller.
        close(fds[0]);
        pid_t child = _Fork();
        if (child < 0)
            Fail(fds[1], errno);
        if (child > 0) {
            Report r{1, static_cast<int>(child)};
            ssize_t ignored = write(fds[1], &r, sizeof r);
            (void)ignored;
            _exit(0);
        }
        // The program leads a session and process group of its own.
        if (setsid() < 0)
            Fail(fds[1], errno);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int s = 1; s < NSIG; ++s)
            sigaction(s, &dfl, nullptr);
        if (dir && chdir(dir) != 0)
            Fail(fds[1], errno);
        execve(path, a.argv.data(), a.envp.data());
        Fail(fds[1], errno);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // Read until every writer is gone: the program's exec closes its end.
    pid = 0;
    int err = 0;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, 10000);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break; // an exec that hangs this long: take it as started
        Report rep{};
        ssize_t n = read(fds[0], &rep, sizeof rep);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof rep))
            break;
        if (rep.kind == 1)
            pid = rep.value;
        else if (rep.kind == 2)
            err = rep.value;
    }
    close(fds[0]);
    if (err != 0)
        return ExecError(err);
    return pid > 0 ? NO_ERROR : ERROR_GEN_FAILURE;
}

} // namespace

USHORT ExecError(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR: return ERROR_BAD_FORMAT;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_BAD_FORMAT;
    }
}

USHORT Spawn(const Launch& launch, pid_t& pid) {
    return launch.related ? SpawnRelated(launch, pid) : SpawnIndependent(launch, pid);
}

} // namespace pm::sessions
