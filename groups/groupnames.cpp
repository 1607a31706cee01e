// The names of the window groups.
#include "groups/groupnames.h"

GroupNameEntry GroupNameTable[GROUP_COUNT];

// Built with its subsystem.
void BuildGroupMenu(GroupNameEntry*) {}
