// Internal view of the sound services.
#pragma once

#include <chrono>
#include <string>

namespace pm {

// Appends one line (a newline is added) to the file PM_BEEP_LOG names, in a
// single write, so that lines of parallel processes never mix. Nothing when
// the setting is empty.
void LogBeepLine(const std::string& line);

// Plays a square wave of `hz` on the default audio device until `end`, as far
// as a device is there; returns at once when there is none (the first
// failure to open one is remembered for the process) or when the device is
// busy with another thread's tone.
void PlayTone(unsigned hz, std::chrono::steady_clock::time_point end);

} // namespace pm
