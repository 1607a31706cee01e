// The user profile (OS2.INI).
#pragma once

#include "pm/os2def.h"
#include "pm/bseerr.h"
