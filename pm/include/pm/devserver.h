// Serving a device to DosOpen and DosDevIOCtl of other processes.
//
// A device <NAME> is a Unix socket <PM_DEVICES>/<NAME> (SOCK_SEQPACKET, one
// message per request or answer). DosOpen("\DEV\<NAME>") finds it without
// regard to letter case and connects; closing the handle (or the end of the
// client process) closes the connection, which ends that open.
//
// Wire protocol. Every message starts with this header, in host byte order
// (client and server run on one machine):
//
//   uint16 op        1 OPEN, 2 QUERY, 3 IOCTL
//   uint16 category
//   uint16 function
//   uint16 value     OPEN request: the open mode; every answer: return code
//   uint16 cbParm    length of the parameter packet that follows
//   uint16 cbData    length of the data packet that follows the parameters
//
// followed by cbParm bytes of parameters and cbData bytes of data.
// - OPEN (the first message of a connection): value = the open mode of
//   DosOpen. The answer's value is 0, or ERROR_SHARING_VIOLATION when the
//   access or deny mode conflicts with an open of another client, or
//   ERROR_INVALID_ACCESS / ERROR_INVALID_PARAMETER for a bad mode.
// - QUERY category, function: the answer carries the declared cbParm and
//   cbData and no packets; value ERROR_INVALID_CATEGORY for an unknown
//   category, ERROR_INVALID_FUNCTION for an unknown function.
// - IOCTL category, function with the packets: the server pads shorter
//   packets with zeros to the declared lengths (longer ones are refused with
//   ERROR_INVALID_PARAMETER), calls the handler and answers with its return
//   code and the packets as the handler left them.
// A packet is at most kMaxDevicePacket bytes. A request before a successful
// OPEN, or a malformed one, ends the connection.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

#pragma GCC visibility push(default)

namespace pm {

inline constexpr USHORT kMaxDevicePacket = 4096;

enum DeviceOp : USHORT { kDeviceOpen = 1, kDeviceQuery = 2, kDeviceIoctl = 3 };

struct DeviceMessageHeader {
    USHORT op;
    USHORT category;
    USHORT function;
    USHORT value;
    USHORT cbParm;
    USHORT cbData;
};
static_assert(sizeof(DeviceMessageHeader) == 12);

// One request as the handler sees it: the packets have the declared lengths
// and the handler may change their contents (not their lengths).
struct DeviceRequest {
    USHORT category;
    USHORT function;
    pid_t clientPid; // the process that sent it
    std::vector<BYTE> parm;
    std::vector<BYTE> data;
};

// Returns NO_ERROR or an error code that DosDevIOCtl returns to the caller.
using DeviceHandler = std::function<USHORT(DeviceRequest&)>;

// Serves one device on a thread of its own. Handlers run on that thread,
// one request at a time. Only processes of the same user are served.
class DeviceServer {
  public:
    DeviceServer();
    ~DeviceServer(); // stops serving and removes the socket
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // Declares a function before Start: the packet lengths (at most
    // kMaxDevicePacket each) and its handler. False for bad lengths, an
    // empty handler or after Start.
    bool AddFunction(USHORT category, USHORT function, USHORT cbParm, USHORT cbData,
                     DeviceHandler handler);
    // Called on the server thread when a client's open ends (close, or the
    // client died). Optional; set before Start.
    void OnClose(std::function<void(pid_t clientPid)> callback);

    // Creates <PM_DEVICES>/<name> and serves it. ERROR_INVALID_NAME for a
    // name with "/" or an empty one, ERROR_ACCESS_DENIED when another server
    // already serves the name, ERROR_OPEN_FAILED when the socket cannot be
    // made.
    USHORT Start(const char* name);
    // Stops serving, closes every client, removes the socket. Idempotent.
    void Stop();
    bool Running() const;
    // Number of clients with an open right now (for tests and tools).
    int OpenCount() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace pm

#pragma GCC visibility pop
