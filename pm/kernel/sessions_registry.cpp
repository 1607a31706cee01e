// The related sessions of this process: reaped as they end, ended on
// request (SIGTERM to the process group, SIGKILL after a bound).
#include "kernel/sessions.h"

#include "pm/bsesess.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace pm::sessions {

namespace {

using namespace std::chrono_literals;
constexpr auto kTermBound = 3s;
constexpr auto kKillBound = 5s;

struct Session {
    pid_t pid = 0;
    bool exited = false;   // a zombie now (or gone)
    bool stopping = false; // DosStopSession reaps it, not the reaper
};

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<USHORT, Session> related;
    USHORT nextId = 1;
};

Registry& TheRegistry() {
    static Registry* r = new Registry; // lives until exit; reapers use it
    return *r;
}

void Reap(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the end of the child without reaping it, so that its process
// id (and group id) stays taken while DosStopSession may signal it.
void Reaper(USHORT id, pid_t pid) {
    siginfo_t si{};
    int r;
    do {
        r = waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOWAIT);
    } while (r < 0 && errno == EINTR);
    Registry& reg = TheRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.related.find(id);
    if (it == reg.related.end() || it->second.pid != pid)
        return;
    it->second.exited = true;
    reg.changed.notify_all();
    if (!it->second.stopping) {
        if (r == 0)
            Reap(pid);
        reg.related.erase(it);
    }
}

} // namespace

USHORT NewSessionId() {
    Registry& reg = TheRegistry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (;;) {
        USHORT id = reg.nextId++;
        if (reg.nextId == 0)
            reg.nextId = 1;
        if (id != 0 && !reg.related.count(id))
            return id;
    }
}

void AddRelated(USHORT id, pid_t pid) {
    Registry& reg = TheRegistry();
    {
        std::lock_guard<std::mutex> lock(reg.mutex);
        reg.related[id] = Session{pid};
    }
    try {
        std::thread(Reaper, id, pid).detach();
    } catch (...) {
        // No thread: the session is reaped when it is stopped.
    }
}

USHORT StopRelated(USHORT id) {
    Registry& reg = TheRegistry();
    std::unique_lock<std::mutex> lock(reg.mutex);
    std::vector<USHORT> targets;
    for (auto& [sid, s] : reg.related)
        if ((id == 0 || sid == id) && !s.stopping)
            targets.push_back(sid);
    if (targets.empty())
        return id == 0 ? NO_ERROR : ERROR_SMG_SESSION_NOT_FOUND;

    // Signals go out under the lock: an unreaped leader keeps its group id.
    for (USHORT sid : targets) {
        Session& s = reg.related[sid];
        s.stopping = true;
        if (!s.exited)
            kill(-s.pid, SIGTERM);
    }
    auto allExited = [&] {
        for (USHORT sid : targets)
            if (!reg.related[sid].exited)
                return false;
        return true;
    };
    reg.changed.wait_for(lock, kTermBound, allExited);
    // What is left of each group (the leader, or programs it started) ends now.
    for (USHORT sid : targets)
        kill(-reg.related[sid].pid, SIGKILL);
    reg.changed.wait_for(lock, kKillBound, allExited);
    for (USHORT sid : targets) {
        Session& s = reg.related[sid];
        if (s.exited) {
            Reap(s.pid);
            reg.related.erase(sid);
        } else {
            s.stopping = false; // still dying: its reaper takes it
        }
    }
    return NO_ERROR;
}

} // namespace pm::sessions
