// The help and information boxes.
#include "dialogs/helpboxes.h"

// Built with its subsystem.
extern "C" MRESULT STATICBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
