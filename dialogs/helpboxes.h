// The help and information boxes: the key help, the startup-parameter list
// and the about box. Their whole content lies in their templates.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The key help's buttons: "~More" opens the startup parameters.
#define DID_HELP_MORE 1
#define DID_HELP_DONE 2

// The key help (dialog 4).
extern "C" MRESULT HELPBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The startup-parameter list (dialog 14) and the about box (dialog 1).
extern "C" MRESULT STATICBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
