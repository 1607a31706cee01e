// The inside of session start: argument splitting, the environment block,
// starting processes and the bookkeeping of related sessions.
#pragma once

#include "pm/os2def.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pm::sessions {

// Splits program inputs into arguments: blanks and tabs separate, double
// quotes group (and are removed). Nothing is interpreted otherwise.
std::vector<std::string> SplitInputs(std::string_view inputs);

// Reads an environment block (NAME=VALUE strings each ending in NUL, an
// empty string at the end). False when it does not end within `limit`.
bool ReadEnvironment(const BYTE* block, std::vector<std::string>& env, size_t limit = 1 << 20);

// Sets (or with an empty value removes) NAME in an environment list.
void SetVariable(std::vector<std::string>& env, const std::string& name, const std::string& value);

// What to start.
struct Launch {
    std::string path;              // host path of the executable
    std::vector<std::string> argv; // argv[0] included
    std::vector<std::string> env;
    std::string workingDir; // empty: the current one
    bool related = false;
};

// Starts the process in a session (and process group) of its own. Related:
// a child of the caller, reaped by pm. Independent: handed over to the
// system (not a child). NO_ERROR with the process id, or the code of the
// failure, also of a failing exec.
USHORT Spawn(const Launch& launch, pid_t& pid);

// Maps an errno of starting a program to a return code.
USHORT ExecError(int err);

// Bookkeeping of the related sessions of this process.
USHORT NewSessionId();
void AddRelated(USHORT id, pid_t pid);
// Ends related sessions: one (id) or all (id 0). NO_ERROR, or
// ERROR_SMG_SESSION_NOT_FOUND for an id that names no running related
// session.
USHORT StopRelated(USHORT id);

} // namespace pm::sessions
