// The client side of devices: DosOpen of \DEV\<name>, DosDevIOCtl and
// DosDevIOCtl2 (protocol in pm/devserver.h).
#include "kernel/devices.h"

#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "kernel/handles.h"
#include "kernel/settings.h"
#include "pm/bsefile.h"
#include "pm/devserver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <new>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace pm::devices {

namespace {

constexpr int kAnswerTimeoutMs = 30000;

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// The socket name in the device directory: the exact name, else the
// smallest one equal without letter case.
std::string FindSocket(const std::string& dir, const std::string& dev) {
    struct stat st {};
    if (lstat((dir + "/" + dev).c_str(), &st) == 0)
        return dev;
    std::string best;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string_view n(e->d_name);
            if (drives::EqualNoCase(n, dev) && (best.empty() || n < best))
                best = n;
        }
        closedir(d);
    }
    return best;
}

bool SendAll(int fd, const std::vector<BYTE>& msg) {
    for (;;) {
        ssize_t n = send(fd, msg.data(), msg.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(msg.size()))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// One request and its answer. False when the connection failed.
bool Exchange(int fd, const DeviceMessageHeader& h, const BYTE* parm, const BYTE* data,
              DeviceMessageHeader& ah, std::vector<BYTE>& aParm, std::vector<BYTE>& aData) {
    std::vector<BYTE> msg(sizeof h + h.cbParm + h.cbData);
    std::memcpy(msg.data(), &h, sizeof h);
    if (h.cbParm)
        std::memcpy(msg.data() + sizeof h, parm, h.cbParm);
    if (h.cbData)
        std::memcpy(msg.data() + sizeof h + h.cbParm, data, h.cbData);
    if (!SendAll(fd, msg))
        return false;
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
        r = poll(&p, 1, kAnswerTimeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0)
        return false;
    std::vector<BYTE> in(sizeof ah + 2 * static_cast<size_t>(kMaxDevicePacket));
    ssize_t n;
    do {
        n = recv(fd, in.data(), in.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n < static_cast<ssize_t>(sizeof ah))
        return false;
    std::memcpy(&ah, in.data(), sizeof ah);
    if (ah.op != h.op)
        return false;
    if (h.op == kDeviceQuery) // the lengths are the answer; no packets follow
        return static_cast<size_t>(n) == sizeof ah;
    if (sizeof ah + ah.cbParm + ah.cbData != static_cast<size_t>(n))
        return false;
    aParm.assign(in.begin() + sizeof ah, in.begin() + sizeof ah + ah.cbParm);
    aData.assign(in.begin() + sizeof ah + ah.cbParm, in.begin() + n);
    return true;
}

USHORT Ioctl(PVOID pData, PVOID pParms, USHORT usFunction, USHORT usCategory, HFILE hDevice,
             bool explicitLengths, USHORT cbData, USHORT cbParms) {
    auto e = handles::Get(hDevice);
    if (!e || e->kind != handles::Kind::Device)
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(e->ioMutex);
    DeviceMessageHeader ah{};
    std::vector<BYTE> aParm, aData;
    if (!explicitLengths) {
        const ULONG key = (static_cast<ULONG>(usCategory) << 16) | usFunction;
        auto it = e->lengths.find(key);
        if (it == e->lengths.end()) {
            DeviceMessageHeader q{kDeviceQuery, usCategory, usFunction, 0, 0, 0};
            if (!Exchange(e->fd, q, nullptr, nullptr, ah, aParm, aData))
                return ERROR_GEN_FAILURE;
            if (ah.value != NO_ERROR)
                return ah.value;
            it = e->lengths.emplace(key, std::make_pair(ah.cbParm, ah.cbData)).first;
        }
        cbParms = it->second.first;
        cbData = it->second.second;
    } else if (cbParms > kMaxDevicePacket || cbData > kMaxDevicePacket) {
        return ERROR_INVALID_PARAMETER;
    }
    // A null packet goes out as zeros and takes no answer.
    std::vector<BYTE> zeros(std::max(cbParms, cbData), 0);
    const BYTE* parm = pParms ? static_cast<const BYTE*>(pParms) : zeros.data();
    const BYTE* data = pData ? static_cast<const BYTE*>(pData) : zeros.data();
    DeviceMessageHeader h{kDeviceIoctl, usCategory, usFunction, 0, cbParms, cbData};
    if (!Exchange(e->fd, h, parm, data, ah, aParm, aData))
        return ERROR_GEN_FAILURE;
    size_t nParm = std::min<size_t>(aParm.size(), cbParms);
    size_t nData = std::min<size_t>(aData.size(), cbData);
    if (pParms && nParm)
        std::memcpy(pParms, aParm.data(), nParm);
    if (pData && nData)
        std::memcpy(pData, aData.data(), nData);
    return ah.value;
}

} // namespace

bool IsDevicePath(std::string_view path, std::string& dev) {
    if (path.size() >= 2 && path[1] == ':')
        path.remove_prefix(2);
    if (path.size() < 6 || !IsSep(path[0]) || !drives::EqualNoCase(path.substr(1, 3), "DEV") ||
        !IsSep(path[4]))
        return false;
    std::string_view name = path.substr(5);
    for (char c : name)
        if (IsSep(c))
            return false;
    if (name.empty() || name == "." || name == "..")
        return false;
    dev = std::string(name);
    return true;
}

USHORT Open(const std::string& dev, USHORT openMode, int& fd) {
    ShareMode mode;
    USHORT rc;
    if (!ParseShareMode(openMode, mode, rc))
        return rc;
    const std::string dir = settings::DevicesDir();
    if (dir.empty())
        return ERROR_PATH_NOT_FOUND;
    const std::string name = FindSocket(dir, dev);
    if (name.empty())
        return ERROR_FILE_NOT_FOUND;
    std::string addr;
    int dirFd = -1;
    if (!SocketAddress(dir, name, addr, dirFd))
        return ERROR_FILENAME_EXCED_RANGE;
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s < 0) {
        if (dirFd >= 0)
            close(dirFd);
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, addr.c_str(), addr.size() + 1);
    int r;
    do {
        r = connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } while (r < 0 && errno == EINTR);
    int err = errno;
    if (dirFd >= 0)
        close(dirFd);
    if (r < 0) {
        close(s);
        // No server behind the name (never served, or a stale socket).
        return err == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    DeviceMessageHeader h{kDeviceOpen, 0, 0, openMode, 0, 0}, ah{};
    std::vector<BYTE> p, d;
    if (!Exchange(s, h, nullptr, nullptr, ah, p, d)) {
        close(s);
        return ERROR_OPEN_FAILED;
    }
    if (ah.value != NO_ERROR) {
        close(s);
        return ah.value;
    }
    fd = s;
    return NO_ERROR;
}

} // namespace pm::devices

USHORT DosDevIOCtl(PVOID pData, PVOID pParms, USHORT usFunction, USHORT usCategory,
                   HFILE hDevice) try {
    pm::ApiScope scope;
    return pm::devices::Ioctl(pData, pParms, usFunction, usCategory, hDevice, false, 0, 0);
}
PM_API_CATCH_CODE

USHORT DosDevIOCtl2(PVOID pData, USHORT cbData, PVOID pParms, USHORT cbParms, USHORT usFunction,
                    USHORT usCategory, HFILE hDevice) try {
    pm::ApiScope scope;
    if ((!pData && cbData) || (!pParms && cbParms))
        return ERROR_INVALID_PARAMETER;
    return pm::devices::Ioctl(pData, pParms, usFunction, usCategory, hDevice, true, cbData,
                              cbParms);
}
PM_API_CATCH_CODE
