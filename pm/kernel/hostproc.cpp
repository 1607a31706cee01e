#include "kernel/hostproc.h"

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace pm::host {

bool ProcessEnded(uint32_t pid) {
    int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    bool ended = poll(&p, 1, 0) != 0;
    close(fd);
    return ended;
}

} // namespace pm::host
