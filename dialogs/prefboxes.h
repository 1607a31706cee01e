// The sound and repositioning preferences: two modal boxes that edit the
// soundFlags and repositionFlags of the options and store the record.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The sound box's check boxes.
#define ID_SOUND_REPOSITION 30
#define ID_SOUND_BOUNCE 31
#define ID_SOUND_TUNE 32
#define ID_SOUND_BEEP 33
// The repositioning box's check boxes.
#define ID_REPOS_KEEP_FOCUS 50
#define ID_REPOS_BYPASS_ACTIVE 51
#define ID_REPOS_KEEP_COLORS 52

extern "C" MRESULT SOUNDBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
extern "C" MRESULT REPOSOPTIONSBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
