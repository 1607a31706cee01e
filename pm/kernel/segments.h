// Internal view of the segment services for the rest of pm.
//
// Every pm process reserves one address range at the same fixed address; the
// segment with selector S lives at base + S * 64 KiB, so a far pointer made
// with MAKEP(S, off) is the same valid address in every process that holds
// the segment. A segment given to a process is mapped there before that
// process sees a message from the giver: the message layer calls
// SyncGivenSegments() before it delivers anything that came from another
// process.
#pragma once

#include "pm/os2def.h"

namespace pm {

// Maps every segment given to this process since the last call. Cheap when
// nothing new was given (no more than one system call). Thread-safe.
void SyncGivenSegments();

// True when p lies inside the reserved segment range.
bool IsSegmentAddress(const void* p);

} // namespace pm
