// Searching a file along a list of directories (PATH and friends).
#pragma once

#include "pm/os2def.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Splits a directory list at ";" and ":"; a ":" right after a single drive
// letter at the start of an entry belongs to the drive. Empty entries are
// dropped.
std::vector<std::string> SplitPathList(std::string_view list);

// Looks for `name` in the current directory (withCurrent) and then in each
// entry of `list`: drive paths, or host directories (starting with "/")
// that lie inside a drive. A name with a drive or a leading separator is
// checked as it is. NO_ERROR with the host path of the file (no directory),
// ERROR_FILE_NOT_FOUND when none holds it.
USHORT SearchPathList(std::string_view list, std::string_view name, bool withCurrent,
                      std::string& host);

// The host path of the Linux program `name` (PmSearchHostProgram), or an
// empty string when there is none.
std::string SearchHostProgram(std::string_view name);

} // namespace pm
