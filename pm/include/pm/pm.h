// The pm API: a Presentation Manager personality on top of X11 and POSIX.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
