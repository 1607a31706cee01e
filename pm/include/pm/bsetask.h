// Threads, critical section, sleeping, process information, beeps.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
