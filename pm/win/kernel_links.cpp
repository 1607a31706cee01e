// Until the segment services are part of the library, a process has no
// segments: nothing is ever given to it and no address lies in the range.
// The segment services' own definitions take precedence over these.
#include "kernel/segments.h"

namespace pm {

__attribute__((weak)) void SyncGivenSegments() {}
__attribute__((weak)) bool IsSegmentAddress(const void*) {
    return false;
}

} // namespace pm
