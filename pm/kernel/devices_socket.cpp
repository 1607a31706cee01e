#include "kernel/devices.h"

#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm::devices {

bool SocketAddress(const std::string& dir, const std::string& name, std::string& addr, int& dirFd) {
    dirFd = -1;
    constexpr size_t kMax = sizeof(sockaddr_un::sun_path) - 1;
    std::string direct = dir + "/" + name;
    if (direct.size() <= kMax) {
        addr = direct;
        return true;
    }
    // Too long for sun_path: reach the directory through its descriptor.
    dirFd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    addr = "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
    if (addr.size() > kMax) {
        close(dirFd);
        dirFd = -1;
        return false;
    }
    return true;
}

} // namespace pm::devices
