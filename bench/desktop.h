// The benchmark desktop: a private Xvfb with about 1000 windows (half
// foreign windows of a plain X client, half pm windows of two other pm
// processes, nested three deep), and the timing of `xwininfo -root -tree` on
// it, for the benchmarks that compare a walk of it with xwininfo.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v);

// The size argument of a benchmark (1000, 3000, 10000 windows), 1000 when
// none is given; 0 for one that is no number of at least 1000.
int SizeArg(int argc, char** argv, int at);

// Runs a program to its end, its output read and dropped; milliseconds.
double TimeProcess(const std::vector<std::string>& args);

// The directory of this executable (the other benchmark programs are there).
std::string Dir();

class Desktop {
  public:
    // Starts the server (DISPLAY and XDG_RUNTIME_DIR of this process point
    // to it) and its clients; false, with a line on stderr, when it failed.
    // A desktop of more than 1000 windows has that many: the same 500 pm
    // windows and more foreign ones (ten a top-level window).
    bool Start(const char* who, int windows = 1000);
    // The same with clients of the caller's choice: each a program of this
    // directory and its arguments, which says "ready" once its windows are up.
    bool Start(const char* who, const std::vector<std::vector<std::string>>& clients);
    // Ends the clients and the server and removes the runtime files.
    ~Desktop();

  private:
    struct Child {
        pid_t pid = -1;
        int in = -1;  // its stdin
        int out = -1; // its stdout
    };
    static Child Spawn(const std::vector<std::string>& args);
    static void Stop(Child& c);
    pid_t xvfb_ = -1;
    std::string runtime_;
    std::vector<Child> clients_;
};

} // namespace bench
