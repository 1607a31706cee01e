#include "kernel_mem_util.h"

#include "kernel/segments_object.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kmtest {

bool Peer::Start(const std::vector<std::string>& env) {
    pmtest::Process::Options o;
    o.env = env;
    o.captureOutput = true;
    o.pipeInput = true;
    return proc_.Start({pmtest::TestBinPath("kernel_mem_peer")}, o);
}

std::string Peer::Ask(const std::string& command) {
    if (!proc_.Write(command + "\n"))
        return "";
    std::string line;
    return proc_.ReadLine(line) ? line : "";
}

std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

bool Readable(const void* p) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // The kernel copies from p and reports EFAULT instead of faulting.
    bool ok = write(fds[1], p, 1) == 1;
    close(fds[0]);
    close(fds[1]);
    return ok;
}

bool ObjectExists(unsigned short sel) {
    struct stat st;
    return stat(("/dev/shm" + pm::seg::ObjectName(sel)).c_str(), &st) == 0;
}

char ThreadState(pid_t tid) {
    // Plain reads: the file may vanish while it is read (the thread ends).
    std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return '?';
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0)
        return '?';
    std::string text(buf, static_cast<size_t>(n));
    auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

} // namespace kmtest
