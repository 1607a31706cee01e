// Helpers of the thread tests.
#pragma once

#include "pmtest.h"

#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace kttest {

inline pid_t Tid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// The scheduler state letter of a thread of this process ('R', 'S', ...), or
// 0 when it has ended.
inline char ThreadState(pid_t tid) {
    // Plain reads: the file may vanish while it is read (the thread ends).
    std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0)
        return 0;
    std::string text(buf, static_cast<size_t>(n));
    auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// Waits until a thread sleeps in the kernel.
inline bool Sleeping(pid_t tid) {
    using namespace std::chrono_literals;
    return pmtest::WaitFor([&] { return ThreadState(tid) == 'S'; }, 5s, 1ms);
}

} // namespace kttest
