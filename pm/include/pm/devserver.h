// Serving a device to DosOpen and DosDevIOCtl of other processes.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
