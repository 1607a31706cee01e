// The resources of the program (module 0). Each file of resources/ defines
// its data here; resources.cpp lists every one of them in the table that
// PMRESOURCES returns. To add a resource: declare its data below, define it
// in a file of its own, and add its line to the table in resources.cpp.
#pragma once

#include "pm/pm.h"

// The message table (messages.cpp): texts 0 to 47, in order.
#define MESSAGE_COUNT 48
#define MESSAGE_BUNDLE 16
extern const PMTEXTENTRY messageTable[MESSAGE_COUNT];

extern "C" const PMRESOURCE* PMRESOURCES(void);
