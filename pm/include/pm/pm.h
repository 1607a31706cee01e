// The pm API: a Presentation Manager personality on top of X11 and POSIX.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

#include "pm/bsefile.h"
#include "pm/bsememf.h"
#include "pm/bsemod.h"
#include "pm/bsesem.h"
#include "pm/bsesess.h"
#include "pm/bsetask.h"
#include "pm/pmclip.h"
#include "pm/pmctl.h"
#include "pm/pmdlg.h"
#include "pm/pmgpi.h"
#include "pm/pmshl.h"
#include "pm/pmwin.h"
