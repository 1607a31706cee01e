// A module's resources: the table its exported PMRESOURCES returns; module
// 0 is the program itself.
#pragma once

#include "pm/pmwin.h"

namespace pm::win {

// The resource of this type and id, or null.
const PMRESOURCE* FindResource(HMODULE hmod, USHORT type, USHORT id);

} // namespace pm::win
