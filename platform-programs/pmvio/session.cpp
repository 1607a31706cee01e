// The session's program on a pseudo-terminal. One thread moves the bytes
// (poll on the terminal and a wake-up pipe), one waits for the program's
// end; the window's thread only appends to and takes from buffers.
#include "session.h"

#include "pm/bsefile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Output waiting for the window beyond this stops reading, so a program
// that writes without end cannot fill the memory.
constexpr size_t kMaxPending = 256 * 1024;

// The program's host path; a name that is not found stays as it is, so
// that its start fails and says so.
std::string FindProgram(const std::string& name) {
    char found[PATH_MAX];
    return PmSearchHostProgram(name.c_str(), found, sizeof found) == NO_ERROR ? std::string(found)
                                                                              : name;
}

// The environment of the program: ours, with the terminal type set and
// the stale size variables of an outer terminal removed.
std::vector<std::string> ProgramEnv(const char* term) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("TERM=") || v.starts_with("LINES=") || v.starts_with("COLUMNS="))
            continue;
        env.emplace_back(v);
    }
    env.push_back(std::string("TERM=") + term);
    return env;
}

int StatusCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

} // namespace

struct SessionShared {
    int master = -1;
    int wake[2] = {-1, -1};
    pid_t pid = -1;
    Session::Notify output = nullptr, ended = nullptr;
    void* user = nullptr;

    std::mutex m;
    std::condition_variable endedCv;
    std::string in;  // from the program, for the window
    std::string out; // from the window, for the program
    bool notified = false;
    bool stop = false;
    bool done = false; // the program ended
    int status = 0;

    std::thread io, waiter;

    void Wake() {
        char c = 1;
        [[maybe_unused]] ssize_t n = write(wake[1], &c, 1);
    }

    void IoLoop() {
        bool eof = false;
        char buf[16384];
        for (;;) {
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {master, 0, 0}};
            {
                std::lock_guard<std::mutex> g(m);
                if (stop)
                    return;
                if (!eof && in.size() < kMaxPending)
                    fds[1].events |= POLLIN;
                if (!eof && !out.empty())
                    fds[1].events |= POLLOUT;
            }
            if (poll(fds, fds[1].events ? 2 : 1, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[0].revents & POLLIN) {
                while (read(wake[0], buf, sizeof buf) > 0) {
                }
            }
            if (eof || !fds[1].revents)
                continue;
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) {
                    bool tell = false;
                    {
                        std::lock_guard<std::mutex> g(m);
                        in.append(buf, size_t(n));
                        tell = !notified;
                        notified = true;
                    }
                    if (tell)
                        output(user);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    eof = true; // every holder of the terminal has closed it
                }
            }
            if (fds[1].revents & POLLOUT) {
                std::lock_guard<std::mutex> g(m);
                ssize_t n = write(master, out.data(), out.size());
                if (n > 0)
                    out.erase(0, size_t(n));
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    out.clear();
            }
        }
    }

    void WaitLoop() {
        // Wait without reaping first: until `done` is set the process id
        // stays the program's, so signals never reach another process.
        siginfo_t info{};
        while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard<std::mutex> g(m);
            done = true;
            int st = 0;
            pid_t r;
            do {
                r = waitpid(pid, &st, 0);
            } while (r < 0 && errno == EINTR);
            status = r == pid ? StatusCode(st) : 1;
        }
        endedCv.notify_all();
        ended(user);
    }

    void Signal(int sig) {
        // The program leads its own session and process group.
        kill(-pid, sig);
        kill(pid, sig);
    }
};

Session::Session() = default;

Session::~Session() {
    Stop();
}

bool Session::Start(const std::vector<std::string>& argv, int rows, int cols, const char* term,
                    Notify output, Notify ended, void* user) {
    if (s_ || argv.empty()) {
        errno = EINVAL;
        return false;
    }
    auto s = std::make_unique<SessionShared>();
    s->output = output;
    s->ended = ended;
    s->user = user;
    if (pipe2(s->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process.
    const std::string path = FindProgram(argv[0]);
    std::vector<std::string> env = ProgramEnv(term);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string failure = "pmvio: cannot run " + argv[0] + "\r\n";

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        int e = errno;
        close(s->wake[0]);
        close(s->wake[1]);
        errno = e;
        return false;
    }
    if (pid == 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        close_range(3, ~0U, 0);
        execve(path.c_str(), args.data(), envp.data());
        [[maybe_unused]] ssize_t n = write(2, failure.data(), failure.size());
        _exit(127);
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    s->master = master;
    s->pid = pid;
    SessionShared* raw = s.get();
    s->io = std::thread([raw] { raw->IoLoop(); });
    s->waiter = std::thread([raw] { raw->WaitLoop(); });
    s_ = std::move(s);
    return true;
}

std::string Session::TakeOutput() {
    if (!s_)
        return {};
    std::string bytes;
    {
        std::lock_guard<std::mutex> g(s_->m);
        bytes.swap(s_->in);
        s_->notified = false;
    }
    s_->Wake(); // there is room again
    return bytes;
}

void Session::Write(const char* bytes, size_t len) {
    if (!s_ || !len)
        return;
    {
        std::lock_guard<std::mutex> g(s_->m);
        s_->out.append(bytes, len);
    }
    s_->Wake();
}

void Session::Resize(int rows, int cols) {
    if (!s_)
        return;
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(s_->master, TIOCSWINSZ, &ws);
}

void Session::HangUp(bool force) {
    if (!s_)
        return;
    std::lock_guard<std::mutex> g(s_->m);
    if (!s_->done)
        s_->Signal(force ? SIGKILL : SIGHUP);
}

int Session::Stop() {
    if (!s_)
        return 0;
    {
        std::unique_lock<std::mutex> g(s_->m);
        if (!s_->done) {
            s_->Signal(SIGHUP);
            if (!s_->endedCv.wait_for(g, std::chrono::seconds(2), [&] { return s_->done; }))
                s_->Signal(SIGKILL);
        }
    }
    s_->waiter.join();
    {
        std::lock_guard<std::mutex> g(s_->m);
        s_->stop = true;
    }
    s_->Wake();
    s_->io.join();
    close(s_->master);
    close(s_->wake[0]);
    close(s_->wake[1]);
    int status = s_->status;
    s_.reset();
    return status;
}
