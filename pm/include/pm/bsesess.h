// Sessions and processes: starting programs, stopping sessions, killing processes.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
