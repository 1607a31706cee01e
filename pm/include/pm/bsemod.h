// Modules: loading shared modules and finding their entry points.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
