// Window positions: the SWP record and the calls that move, size, show,
// hide and stack windows.
#pragma once

#include "pm/pmwin.h"

PM_API_BEGIN

typedef struct _SWP {
    USHORT fs;
    SHORT cy;
    SHORT cx;
    SHORT y;
    SHORT x;
    HWND hwndInsertBehind;
    HWND hwnd;
} SWP, *PSWP;

#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, SHORT x, SHORT y, SHORT cx, SHORT cy,
                     USHORT fs);
BOOL WinSetMultWindowPos(HAB hab, PSWP pswp, USHORT cswp);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, SHORT cwpt);

// Extension: the part of the desktop that windows may cover on the monitor
// that shows most of hwnd (the primary monitor for HWND_DESKTOP, 0 or a
// window that is not on any): the monitor's rectangle less the work area
// the window manager announces and the strips that shown panels and docks
// reserve, in desktop coordinates (lower left origin). With one monitor
// and no panel it is the whole screen.
BOOL PmQueryWorkArea(HWND hwnd, PRECTL prcl);

// Extension: what a top-level window is to the desktop. pm's windows and
// the programs' ordinary windows are PMWT_NORMAL; another X program may say
// that its window is a dialog, a dock or panel, the desktop's background,
// a splash screen... (the first kind of its _NET_WM_WINDOW_TYPE that is
// known here). PMWT_MANAGER is a window manager's own window, such as its
// tool bar. PMWT_ERROR when hwnd is no window.
#define PMWT_NORMAL 0
#define PMWT_DIALOG 1
#define PMWT_UTILITY 2
#define PMWT_DESKTOP 3
#define PMWT_DOCK 4
#define PMWT_TOOLBAR 5
#define PMWT_MENU 6
#define PMWT_SPLASH 7
#define PMWT_NOTIFICATION 8
#define PMWT_TOOLTIP 9
#define PMWT_DND 10
#define PMWT_MANAGER 11
#define PMWT_ERROR 0xFFFF
USHORT PmQueryWindowType(HWND hwnd);

PM_API_END
