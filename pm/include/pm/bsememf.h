// Memory segments: allocation, giving to other processes, far pointers.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
