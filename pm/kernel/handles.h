// The file handle table of the process: 16-bit handles for files, devices
// and the standard streams. Entries are shared so that a handle closed on
// one thread stays valid for a request still running on another.
#pragma once

#include "kernel/share.h"
#include "pm/os2def.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace pm::handles {

enum class Kind { File, Device };

struct Entry {
    Kind kind = Kind::File;
    int fd = -1;
    bool ownsFd = true; // false for the standard streams
    USHORT access = 0;  // 0 read, 1 write, 2 read-write
    ShareLock share;    // the deny mode of a file, released on close

    // Devices: the declared packet lengths per (category << 16 | function),
    // and one request at a time on the connection.
    std::mutex ioMutex;
    std::map<ULONG, std::pair<USHORT, USHORT>> lengths;

    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();
};

// Adds an entry under the lowest free number; false when the table is full.
bool Add(std::shared_ptr<Entry> entry, HFILE& handle);
std::shared_ptr<Entry> Get(HFILE handle);
// Takes the entry out of the table; null for an unknown handle.
std::shared_ptr<Entry> Remove(HFILE handle);

} // namespace pm::handles
