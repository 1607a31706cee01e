// RAM semaphores.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
