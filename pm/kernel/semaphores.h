// Internal view of the RAM semaphores for the rest of pm.
#pragma once

#include "pm/os2def.h"

namespace pm::sem {

// NO_ERROR when hsem names a writable ULONG, else ERROR_INVALID_HANDLE.
USHORT Check(HSEM hsem);

// True when the semaphore is set (the handle must have passed Check).
bool IsSet(HSEM hsem);

// While registered, every DosSemClear of this semaphore in this process also
// adds 1 to the eventfd, so that a loop that polls other descriptors (the
// message queue) can wait for the semaphore too. A clear from another
// process is not seen this way. The same pair may be added more than once;
// each Remove takes one away.
bool AddClearListener(HSEM hsem, int eventfd);
void RemoveClearListener(HSEM hsem, int eventfd);

} // namespace pm::sem
