// Internal view of the thread services for the rest of pm.
#pragma once

namespace pm::threads {

// Leaves the critical section if the calling thread is still inside it
// (called when a thread of DosCreateThread ends).
void LeaveCritSecAtThreadEnd();

} // namespace pm::threads
