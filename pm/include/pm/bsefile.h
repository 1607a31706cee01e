// Files, directories, drives, path search and devices.
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
