// The program of a text session on a pseudo-terminal: started on its own
// terminal, its output read by a thread and handed to the window, its
// input written without ever blocking the window's thread.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

struct SessionShared;

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts argv on a new terminal of rows x cols with TERM=term. The
    // callbacks run on other threads: `output` when bytes are waiting for
    // TakeOutput (once until they are taken), `ended` once after the
    // program ended. False (and errno) when it could not be started.
    using Notify = void (*)(void* user);
    bool Start(const std::vector<std::string>& argv, int rows, int cols, const char* term,
               Notify output, Notify ended, void* user);

    // The bytes read so far; afterwards the next output notifies again.
    std::string TakeOutput();
    // Queues bytes for the program's input.
    void Write(const char* bytes, size_t len);
    // The terminal's size changed (the program gets SIGWINCH).
    void Resize(int rows, int cols);
    // The terminal was closed: hang the program up; with force it is
    // killed (for a program that does not end on a hang-up).
    void HangUp(bool force);
    // Ends the threads; a program that still runs gets SIGHUP and, after
    // a bound, SIGKILL. The exit status: its exit code, 128 + signal.
    int Stop();

  private:
    std::unique_ptr<SessionShared> s_;
};
