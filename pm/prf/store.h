// The profile file on disk: cached reads and atomic, locked writes.
//
// Reads take no lock: every write replaces the file by a rename, so a reader
// sees the old or the new file whole. The parsed file is cached and read
// again only when the file changed (device, inode, size, times).
//
// A write takes an exclusive lock on "<profile>.lock" beside the profile
// (the profile itself is replaced, so it cannot hold the lock), reads the
// current file fresh, changes it, writes "<profile>.tmp", fsyncs it, renames
// it over the profile and fsyncs the directory. A damaged profile is first
// moved aside to "<profile>.damaged-<time>" (never over an existing file)
// with one line on stderr naming it; the change then goes to a fresh profile.
// A symbolic link as the profile stays a link: the file it names is the one
// replaced. The file is untrusted input (iniformat.h, ReadWhole). All
// functions are thread-safe and throw nothing.
#pragma once

#include "prf/iniformat.h"

#include <functional>
#include <memory>
#include <string>

namespace pm::prf {

enum class Status {
    Ok,         // done (a missing file reads as an empty profile)
    NotFound,   // the application or key to change does not exist
    Damaged,    // the file is not a valid profile (reads only)
    Invalid,    // the change cannot be stored (too large)
    IoError,    // the file could not be read or written
    NotRegular, // the path names a directory, FIFO, device or socket
    NoMemory,   // not enough memory to read or change it
};

// The profile at `path` as it is now. On Ok, *out is the parsed profile
// (shared with the cache; never changed).
Status Load(const std::string& path, std::shared_ptr<const Profile>* out);

// Applies `change` to the current profile at `path` and stores the result.
// `change` returns Ok when it changed the profile; any other result is
// passed back and nothing is written.
Status Modify(const std::string& path, const std::function<Status(Profile&)>& change);

} // namespace pm::prf
