// The settings of pm, read from the environment (defaults in brackets):
//   PM_PROFILE   the profile file [$XDG_CONFIG_HOME/pm/OS2.INI]
//   PM_DRIVES    drive letters to directories [C=/]
//   LIBPATH      where modules are found [the executable's ../lib and its dir]
//   PM_DEVICES   the device directory [$XDG_RUNTIME_DIR/pm/dev]
//   PM_BEEP_LOG  a file every DosBeep and WinAlarm appends a line to [none]
#pragma once

#include <string>
#include <vector>

namespace pm::settings {

std::string ProfilePath();
std::string DrivesSpec();
std::vector<std::string> LibPath();
std::string DevicesDir();  // empty when the runtime directory is refused
std::string BeepLogPath(); // empty: no log

// A private directory of this user for pm's runtime files (sockets, locks,
// the segment registry): $XDG_RUNTIME_DIR/pm, else /tmp/pm-<uid>. Created
// with mode 0700 on first use. Another user may have made it first (in
// /tmp anyone can): a directory that is a link, not this user's own, or
// writable by group or others (or an XDG_RUNTIME_DIR that is) is refused
// with one line on stderr, and the result is empty: no runtime file is
// then made anywhere. The first use in a process removes what killed
// processes left in it (SweepRuntimeDir). Files in it are opened with
// O_NOFOLLOW.
std::string RuntimeDir();

// Removes this user's queue sockets (q-PID-TID) and segment grants
// (segments/grants-PID-START) of processes and threads that are gone.
void SweepRuntimeDir(const std::string& dir);

// The directory of the running executable (from /proc/self/exe).
std::string ExecutableDir();

// Creates a directory and its parents (mode 0700 for new ones); true when it
// exists afterwards.
bool MakeDirs(const std::string& path);

} // namespace pm::settings
