// The client side of devices: DosOpen of \DEV\<name> connects to the Unix
// socket that serves the device (see pm/devserver.h for the protocol).
#pragma once

#include "pm/os2def.h"

#include <string>
#include <string_view>

namespace pm::devices {

// True when the path names a device: \DEV\<name> (or /DEV/<name>), with or
// without a drive letter, compared without letter case. The name in `dev`.
bool IsDevicePath(std::string_view path, std::string& dev);

// Connects to the device and opens it with the open mode. NO_ERROR with the
// connected socket in `fd`; ERROR_FILE_NOT_FOUND when no server serves the
// name, ERROR_SHARING_VIOLATION (or another code) as the server answers.
USHORT Open(const std::string& dev, USHORT openMode, int& fd);

// The path of a socket in `dir` usable with bind/connect even when longer
// than sun_path allows (through /proc/self/fd of an open directory; `dirFd`
// is then set and must be closed by the caller). False when it cannot be.
bool SocketAddress(const std::string& dir, const std::string& name, std::string& addr, int& dirFd);

} // namespace pm::devices
