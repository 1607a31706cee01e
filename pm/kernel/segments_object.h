// The shared-memory objects behind segments.
//
// The object of selector S is a POSIX shared-memory object whose name holds
// the user, a namespace derived from the runtime directory (the processes of
// one desktop share it, tests with private runtime directories stay apart)
// and S. Creating it with O_EXCL claims the selector. Its first page is a
// header (size, flags, the processes that hold it); the 64 KiB of data follow
// and are mapped at the selector's slot of the reserved range. A marker
// object per namespace names its runtime directory; when that directory is
// gone, the namespace's objects are removed by the next process that
// creates a segment.
#pragma once

#include "pm/os2def.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <string>
#include <sys/types.h>

namespace pm::seg {

constexpr size_t kSegmentBytes = 65536;
constexpr uint32_t kMaxHolders = 200;

// A process, told apart from a later one with the same id by its start time.
struct ProcessId {
    int32_t pid = 0;
    uint64_t start = 0;
    bool operator==(const ProcessId&) const = default;
};

// The calling process.
ProcessId Self();
pid_t CurrentPid(); // getpid() without a system call
// The process with that id now, or pid 0 when there is none (or a zombie).
ProcessId Lookup(pid_t pid);
bool Alive(const ProcessId& p);

struct Header {
    std::atomic<uint32_t> magic; // set last, once the header is complete
    uint32_t dead;               // set by whoever removes the name
    uint32_t size;               // logical size in bytes, 1..65536
    uint16_t flags;
    uint16_t selector;
    pthread_mutex_t lock; // robust, shared between processes
    uint32_t holderCount;
    ProcessId holders[kMaxHolders];
};

// An object mapped in this process: its header and, once mapped, its data.
struct Object {
    std::string name;
    Header* header = nullptr;
    ino_t inode = 0;
};

// Locks a header; a holder that died with the lock held leaves it usable.
class HeaderLock {
  public:
    explicit HeaderLock(Header* h);
    ~HeaderLock();
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;

  private:
    Header* h_;
};

// The name of the object of `sel` in the current namespace.
std::string ObjectName(SEL sel);

// Reserves the segment range; false when the address range is taken.
bool ReserveRange();
bool RangeReserved();
void* Slot(SEL sel);

// Creates the object of `sel` for this process as its only holder and maps
// it. 0 on success, EEXIST when the selector is in use, ENOMEM or another
// errno otherwise. A stale object (no holder alive) is reclaimed first.
int Create(SEL sel, uint32_t size, uint16_t flags, Object& out);
// Opens an existing object and maps its data at its slot.
int Open(const std::string& name, SEL sel, Object& out);
// Makes room in the object for `size` bytes; false when memory is short.
bool Reserve(const Object& obj, uint32_t size);
// Unmaps the data (the slot goes back to the reservation) and the header.
void Unmap(SEL sel, Object& obj);

// Holder bookkeeping; the caller holds the header lock.
bool HasHolder(const Header* h, const ProcessId& p);
bool AddHolder(Header* h, const ProcessId& p); // false when the table is full
void RemoveHolder(Header* h, const ProcessId& p);
// Drops holders that have died; the number left.
uint32_t PruneHolders(Header* h);

// Removes the object's name when nobody holds it any more (called with the
// header lock held after the last holder left).
void RemoveName(Object& obj);

} // namespace pm::seg
