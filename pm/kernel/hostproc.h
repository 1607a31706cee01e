// Facts about Linux processes that several layers of pm ask.
#pragma once

#include <cstdint>

namespace pm::host {

// True when the process has ended (a zombie too) or never was: its pid may
// already be another's. A process that cannot be looked at is taken as
// running.
bool ProcessEnded(uint32_t pid);

} // namespace pm::host
