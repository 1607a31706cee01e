// Helpers of the segment and semaphore tests.
#pragma once

#include "pmtest.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace kmtest {

// The helper process kernel_mem_peer, driven one command a line.
class Peer {
  public:
    // Starts it, with extra NAME=VALUE settings.
    bool Start(const std::vector<std::string>& env = {});
    // Sends a command and returns the answer line ("" when none came).
    std::string Ask(const std::string& command);
    pid_t Pid() const { return proc_.Pid(); }
    pmtest::Process& Proc() { return proc_; }

  private:
    pmtest::Process proc_;
};

std::string Hex(unsigned v);

// True when this process can read the byte at p (without touching it).
bool Readable(const void* p);

// Whether the object of a selector exists in the current namespace.
bool ObjectExists(unsigned short sel);

// The scheduler state letter of a thread of this process ('R', 'S', ...).
char ThreadState(pid_t tid);

} // namespace kmtest
