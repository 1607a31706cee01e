// RAM semaphores. A semaphore handle is the address of a ULONG: 0 means
// clear, any other value set. It may live in a shared segment; waits and
// clears then work across the processes that hold the segment.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

#define SEM_INDEFINITE_WAIT (-1L)
#define SEM_IMMEDIATE_RETURN 0L

// Every call returns ERROR_INVALID_HANDLE for a null, misaligned or
// unwritable handle.

// Sets the semaphore.
USHORT DosSemSet(HSEM hsem);
// Clears the semaphore and wakes everything that waits for it.
USHORT DosSemClear(HSEM hsem);
// Waits until the semaphore is clear: SEM_INDEFINITE_WAIT (any negative time)
// waits for ever, SEM_IMMEDIATE_RETURN only looks. ERROR_SEM_TIMEOUT when the
// time ran out first.
USHORT DosSemWait(HSEM hsem, LONG lTimeout);
// Sets the semaphore, then waits until it is clear.
USHORT DosSemSetWait(HSEM hsem, LONG lTimeout);
// Waits until the semaphore is clear and sets it in the same step (the
// semaphore as a lock). It has no owner: a second request by the same thread
// waits like any other.
USHORT DosSemRequest(HSEM hsem, LONG lTimeout);

PM_API_END
