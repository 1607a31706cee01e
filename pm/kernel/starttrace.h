// Marks of a process's start-up, for finding where its first second goes.
// Off unless PM_START_TRACE is in the environment; then every mark writes
// one line to stderr, "pm start <ms> <phase>", the time in milliseconds of
// CLOCK_MONOTONIC since the nanosecond the variable names (a benchmark
// gives the moment it spawned the process), or since the first mark when
// it names none. When off a mark costs one load of a flag.
#pragma once

namespace pm {

void StartMark(const char* phase);

} // namespace pm
