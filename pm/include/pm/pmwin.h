// Windows: anchor blocks, queues, classes, the window tree, window words,
// texts and painting. Messages are in pmwinmsg.h, positions in pmwinpos.h.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

typedef ULONG HENUM; // window enumeration
typedef ULONG HPS;   // presentation space
typedef ULONG HDC;   // device context
typedef void* MPARAM;
typedef void* MRESULT;
typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL, *PRECTL;

// Pseudo handles.
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// Window styles.
#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_MULTISELECT 0x00040000UL
#define WS_TABSTOP 0x00020000UL
#define WS_GROUP 0x00010000UL

// Frame styles (low word of a frame's style).
#define FS_ICON 0x0001UL
#define FS_ACCELTABLE 0x0002UL
#define FS_SHELLPOSITION 0x0004UL
#define FS_TASKLIST 0x0008UL
#define FS_NOBYTEALIGN 0x0010UL
#define FS_NOMOVEWITHOWNER 0x0020UL
#define FS_SYSMODAL 0x0040UL
#define FS_DLGBORDER 0x0080UL
#define FS_BORDER 0x0100UL
#define FS_SCREENALIGN 0x0200UL
#define FS_MOUSEALIGN 0x0400UL
#define FS_SIZEBORDER 0x0800UL

// Class styles.
#define CS_MOVENOTIFY 0x00000001UL
#define CS_SIZEREDRAW 0x00000004UL
#define CS_HITTEST 0x00000008UL
#define CS_PUBLIC 0x00000010UL
#define CS_FRAME 0x00000020UL
#define CS_SYNCPAINT 0x02000000UL
#define CS_SAVEBITS 0x04000000UL
#define CS_PARENTCLIP 0x08000000UL
#define CS_CLIPSIBLINGS 0x10000000UL
#define CS_CLIPCHILDREN 0x20000000UL

// Preregistered classes, passed as class "names" with 0xFFFF in the high word;
// WinQueryClassName reports them as "#1" ... "#10", "#32765".
#define WC_FRAME ((PSZ)0xFFFF0001UL)
#define WC_COMBOBOX ((PSZ)0xFFFF0002UL)
#define WC_BUTTON ((PSZ)0xFFFF0003UL)
#define WC_MENU ((PSZ)0xFFFF0004UL)
#define WC_STATIC ((PSZ)0xFFFF0005UL)
#define WC_ENTRYFIELD ((PSZ)0xFFFF0006UL)
#define WC_LISTBOX ((PSZ)0xFFFF0007UL)
#define WC_SCROLLBAR ((PSZ)0xFFFF0008UL)
#define WC_TITLEBAR ((PSZ)0xFFFF0009UL)
#define WC_MLE ((PSZ)0xFFFF000AUL)
#define WC_ICONTITLE ((PSZ)0xFFFF7FFDUL)

// WinQueryWindow.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Window words. Non-negative indices address the class words; the frame
// class keeps its restore and minimize positions and the saved focus there.
#define QWS_USER 0
#define QWL_USER 0
#define QWS_ID (-1)
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
#define QWS_FLAGS 8
#define QWS_RESULT 10
#define QWS_XRESTORE 12
#define QWS_YRESTORE 14
#define QWS_CXRESTORE 16
#define QWS_CYRESTORE 18
#define QWS_XMINIMIZE 20
#define QWS_YMINIMIZE 22
#define QWL_HWNDFOCUSSAVE 0x18
// Bytes of class words of the frame class.
#define CB_FRAMEWORDS 0x1C

// Window parameters (WM_QUERYWINDOWPARAMS, WM_SETWINDOWPARAMS).
typedef struct _WNDPARAMS {
    USHORT fsStatus;
    USHORT cchText;
    PSZ pszText;
    USHORT cbPresParams;
    PVOID pPresParams;
    USHORT cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

// What WM_CREATE carries in mp2.
typedef struct _CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    USHORT id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    SHORT cy;
    SHORT cx;
    SHORT y;
    SHORT x;
    ULONG flStyle;
    PSZ pszText;
    PSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

// Anchor block and queue.
HAB WinInitialize(USHORT fsOptions);
// The anchor block of the thread that owns a window of this process; 0 for
// windows of other processes and for handles that are no windows.
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, SHORT cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
// The error of the last failed call of this thread (low word: error code).
ULONG WinGetLastError(HAB hab);

// Classes and windows.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      USHORT cbWindowData);
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y,
                     SHORT cx, SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
SHORT WinQueryClassName(HWND hwnd, SHORT cchMax, PCH pch);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

// The tree.
HWND WinQueryWindow(HWND hwnd, SHORT cmd, BOOL fLock);
HENUM WinBeginEnumWindows(HWND hwnd);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);
// What the next outermost enumeration of the calling thread reads of the
// tree at once (pm's own; any later WinBeginEnumWindows forgets it).
// ENS_LEVEL: the window's children, the rest when a walk goes below them.
// ENS_TREE: the whole tree below the window, for a walk of all of it.
// ENS_CLASS: the whole tree, but of most windows only their class: all of
// a window of class pszClass, and of the others the rest when asked. Every
// answer is the same in each scope; only the X requests differ.
#define ENS_LEVEL 0
#define ENS_TREE 1
#define ENS_CLASS 2
BOOL PmSetEnumScope(USHORT usScope, PCSZ pszClass);
// The text of another client's window as the calling thread's open walk
// knows it to be now (pm's own): the text a WM_QUERYWINDOWPARAMS would
// get, without a message to the window's process. Copies at most
// cchBufferMax - 1 bytes and a NUL and answers their number; -1 (the
// buffer untouched) when the walk cannot tell, and the window must be
// asked: no walk is open, the window is this process's or not in the
// walk, its procedure answers itself, or its text may have changed.
SHORT PmQueryWalkText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer);
BOOL WinLockWindow(HWND hwnd, BOOL fLock);
BOOL WinIsWindow(HAB hab, HWND hwnd);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
HWND WinWindowFromID(HWND hwndParent, USHORT id);
HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren, BOOL fLock);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);

// Watching the window under the pointer (for inspectors that describe it
// again and again): reads the pointer position (desktop coordinates) into
// pptl and answers what may have changed since the previous call for the
// same window, as PWC_ bits; 0 when nothing that a description of hwnd or
// the choice of the window under the pointer builds on can have changed.
// A call for another window than the previous one watches that window
// from then on and answers PWC_WINDOW (a process has one watch). 0 for
// hwnd watches only the desktop.
ULONG PmWatchPointerWindow(HWND hwnd, PPOINTL pptl);
#define PWC_POINTER 0x0001 // the pointer is not where it was at the previous call
#define PWC_WINDOW 0x0002  // the window, a window around it or the stacking changed
#define PWC_TEXT 0x0004    // only the window's procedure knows its text: ask it

// Window words.
ULONG WinQueryWindowULong(HWND hwnd, SHORT index);
BOOL WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, SHORT index);
BOOL WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us);
PVOID WinQueryWindowPtr(HWND hwnd, SHORT index);
BOOL WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p);

// Texts.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer);
SHORT WinQueryWindowTextLength(HWND hwnd);

// State.
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);

// Painting.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
// A presentation space for drawing on the whole window outside WM_PAINT
// (and for asking about fonts); WinReleasePS gives it back.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowShowing(HWND hwnd);

// Colours for WinFillRect (the platform's default colour indices).
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

// A mark of the program's start-up (pm's own): with PM_START_TRACE in the
// environment one line on stderr with the time since the process's spawn,
// otherwise nothing.
VOID PmStartMark(PCSZ pszPhase);

PM_API_END

#include "pm/pmframe.h"
#include "pm/pmmenu.h"
#include "pm/pmwininput.h"
#include "pm/pmwinmsg.h"
#include "pm/pmwinpos.h"
#include "pm/pmwinsys.h"
