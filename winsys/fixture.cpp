// Which of the desktop's windows belong to the desktop itself rather than
// to the user's work.
#include "winsys.h"

BOOL IsDesktopFixture(HWND hwnd) {
    switch (PmQueryWindowType(hwnd)) {
    case PMWT_DESKTOP:
    case PMWT_DOCK:
    case PMWT_TOOLBAR:
    case PMWT_MENU:
    case PMWT_SPLASH:
    case PMWT_NOTIFICATION:
    case PMWT_TOOLTIP:
    case PMWT_DND:
    case PMWT_MANAGER: return TRUE;
    default: return FALSE; // the user's windows, dialogs and tool boxes among them
    }
}
