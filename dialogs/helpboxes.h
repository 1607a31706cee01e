// The help and information boxes: the key help, the startup-parameter list
// and the about box.
#pragma once

#include "pm/pm.h"

#define DLG_ABOUT 1
#define DLG_KEYHELP 4
#define DLG_PARAMETERHELP 14

// The procedure of the startup-parameter list and the about box (built
// with its subsystem).
extern "C" MRESULT STATICBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
