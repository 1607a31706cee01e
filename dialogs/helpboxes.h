// The help and information boxes: the key help, the startup-parameter list
// and the about box.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The procedure of the startup-parameter list and the about box (built
// with its subsystem).
extern "C" MRESULT STATICBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
