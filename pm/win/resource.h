// A module's resources: the table its exported PMRESOURCES returns; module
// 0 is the program itself.
#pragma once

#include "pm/pmwin.h"

#include <vector>

namespace pm::win {

// The resource of this type and id, or null.
const PMRESOURCE* FindResource(HMODULE hmod, USHORT type, USHORT id);

// Every resource of this type, in table order (message tables come in
// several bundles).
std::vector<const PMRESOURCE*> ResourcesOfType(HMODULE hmod, USHORT type);

} // namespace pm::win
