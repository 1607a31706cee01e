// The process-wide state declared in globals.h.
#include "app/globals.h"

HAB hab = 0;
HMQ hmq = 0;
HMODULE hmodHook = 0;
PFN pfnHookProc = nullptr;
PFN pfnAcknowledge = nullptr;
HWND hwndMain = 0;
HSWITCH taskListSwitchHandle = 0;
HPOINTER hptrIcon = 0;
SHORT mainRestoreRect[4] = {0, 0, 0, 0};

USHORT hideModeUnavailable = 0;
ULONG idleTimeoutMs = 0;
UCHAR passwordLength = 0;
CHAR bitmapPath[130] = "";
CHAR hideModeProgram[130] = "";
ULONG delaySemaphore = 0;
ULONG semHideModeWake = 0;
ULONG semHideModeBlanked = 0;
TID hideModeThreadId = 0;
USHORT hideModeActive = 0, hideModeNowRequested = 0, closeAfterHideMode = 0;

USHORT helpBoxOpen = 0;
USHORT executeBoxOpen = 0;
HWND exploreBox = 0;
HWND saveScreenBox = 0;
HWND hwndBitmapWindow = 0;

SHORT currentGroup = -1;
