// A pm process that runs the program's main dialog with MAINBOX for the
// tests: options read from the test's profile, the window list filled at
// WM_INITDLG. Prints "ready 0xHWND" when the dialog is up and serves its
// message loop until WM_QUIT (the Cancel command, WM_CLOSE) or until its
// stdin closes.
//
// The start-up of the program proper brings its own WM_INITDLG, WM_CLOSE
// and dialog template; until those are part of the program this host gives
// the dialog what the window needs: the options applied with force at
// WM_INITDLG, WM_QUIT at WM_CLOSE, and a template of resource 6.
#include "app/globals.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "resources/resources.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

MRESULT MainInitDialog(HWND hwnd, MPARAM) {
    hwndMain = hwnd;
    ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 1);
    return MRFROMSHORT(TRUE);
}

MRESULT MainStartup(HWND, MPARAM) {
    return MRFROMSHORT(TRUE);
}

MRESULT MainParameters(HWND, MPARAM) {
    return MRFROMSHORT(TRUE);
}

MRESULT MainClose(HWND hwnd) {
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    WinDismissDlg(hwnd, 1);
    return MRFROMSHORT(TRUE);
}

namespace {

const DLGTITEM mainItems[] = {
    {WC_FRAME, "Parlanizer", WS_VISIBLE | WS_CLIPCHILDREN | WS_SAVEBITS, 75, 76, 290, 108, DLG_MAIN,
     0x1217, nullptr},
    {WC_BUTTON, "~Flash", BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 3, 2, 30,
     12, ID_FLASH, 0, nullptr},
    {WC_BUTTON, "~Hide", BS_PUSHBUTTON | WS_VISIBLE, 35, 2, 30, 12, ID_HIDE, 0, nullptr},
    {WC_BUTTON, "~Show", BS_PUSHBUTTON | WS_VISIBLE, 67, 2, 30, 12, ID_SHOW, 0, nullptr},
    {WC_BUTTON, "~Move", BS_PUSHBUTTON | WS_VISIBLE, 99, 2, 30, 12, ID_MOVE, 0, nullptr},
    {WC_BUTTON, "S~tyle", BS_PUSHBUTTON | WS_VISIBLE, 131, 2, 30, 12, ID_STYLE, 0, nullptr},
    {WC_BUTTON, "~Kill", BS_PUSHBUTTON | WS_VISIBLE, 163, 2, 30, 12, ID_KILL, 0, nullptr},
    {WC_BUTTON, "~Refresh", BS_PUSHBUTTON | WS_VISIBLE, 195, 2, 38, 12, ID_REFRESH, 0, nullptr},
    {WC_BUTTON, "~User Button", BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, 235, 2, 52, 12,
     ID_USERBUTTON, 0, nullptr},
    {WC_LISTBOX, nullptr, LS_NOADJUSTPOS | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 3, 16, 284, 66,
     ID_LISTBOX, 0, nullptr},
};
const DLGTEMPLATE mainTemplate = {sizeof mainItems / sizeof mainItems[0], mainItems};

const MENUTEMPLATEITEM mainMenu[] = {
    {0, MIS_TEXT, 0, 0, "~Display"},
    {1, MIS_TEXT, 0, 23, "~Just Top-Level Windows"},
    {1, MIS_TEXT, 0, 21, "~Window Text"},
    {1, MIS_TEXT, 0, 22, "~ClassName"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 24, "~Display ListBox Entries Sorted By hWnd"},
    {1, MIS_TEXT, 0, 25, "~Exclude Icon Title Windows From Display"},
    {0, MIS_TEXT, 0, 1, "~SaveScreen"},
    {1, MIS_TEXT, 0, 27, "~Save Screen..."},
    {1, MIS_TEXT, 0, 29, "~Position To Last Restored Coordinates\tCtrl+Shift+P"},
    {1, MIS_TEXT, 0, 30, "~List \"Window Groups\" To Reposition To...\tCtrl+Shift+L"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 28, "Be ~Verbose On Errors When Repositioning"},
    {0, MIS_TEXT, 0, 2, "~Tiler"},
    {1, MIS_TEXT, 0, 32, "~Tile By Rows\tCtrl+Shift+X"},
    {1, MIS_TEXT, 0, 33, "Tile ~By Columns\tCtrl+Shift+Y"},
    {1, MIS_TEXT, 0, 34, "~Cascade Left To Right\tCtrl+Shift+>"},
    {1, MIS_TEXT, 0, 35, "Cascade Right To ~Left\tCtrl+Shift+<"},
    {1, MIS_TEXT, 0, 36, "~Rotate Windows\tCtrl+Shift+R"},
    {1, MIS_STATIC, MIA_DISABLED, 0xFFFE, "To Tile w/in parent use \"Alt\"+above keys"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 37, "~Demo Tiler..."},
    {0, MIS_TEXT, 0, 3, "~Goodies"},
    {1, MIS_TEXT, 0, 38, "DeroDize ~NOW!!\tCtrl+Shift+N"},
    {1, MIS_TEXT, 0, 39, "Explore ~Windows With Mouse...\tCtrl+Shift+W"},
    {1, MIS_TEXT, 0, 40, "~Execute A Program or Command File...\tCtrl+Shift+E"},
    {1, MIS_TEXT, 0, 41, "~Hide All Windows\tCtrl+Shift+H"},
    {1, MIS_TEXT, 0, 42, "~Show All Windows\tCtrl+Shift+S"},
    {1, MIS_TEXT, 0, 43, "~Iconize All Visible Windows\tCtrl+Shift+I"},
    {1, MIS_TEXT, 0, 44, "~Un-iconize All Visible Windows\tCtrl+Shift+U"},
    {1, MIS_SEPARATOR, 0, 0xFFFF, nullptr},
    {1, MIS_TEXT, 0, 45, "~Make icons stay where you put them after being moved"},
    {0, MIS_TEXT, 0, 4, "~Options"},
    {1, MIS_TEXT, 0, 47, "~Sound Preferences..."},
    {1, MIS_TEXT, 0, 48, "~DeroDize Preferences..."},
    {1, MIS_TEXT, 0, 49, "~Repositioning Preferences..."},
    {0, MIS_TEXT | MIS_HELP | MIS_BUTTONSEPARATOR, 0, 12, "Ctl+Sft+F1=Help"},
    {-1, 0, 0, 0, nullptr},
};

const PMRESOURCE hostResources[] = {
    {RT_MESSAGE, 1, messageTable + 0 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    {RT_MESSAGE, 2, messageTable + 1 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    {RT_MESSAGE, 3, messageTable + 2 * MESSAGE_BUNDLE, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY)},
    {RT_DIALOG, DLG_MAIN, &mainTemplate, sizeof mainTemplate},
    {RT_MENU, DLG_MAIN, mainMenu, sizeof mainMenu},
    {0, 0, nullptr, 0},
};

} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return hostResources;
}

int main() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    if (!hmq)
        return 3;
    DosSemSet((HSEM)&delaySemaphore);
    LoadOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MAINBOX, 0, DLG_MAIN, nullptr);
    if (!dialog)
        return 3;
    HMQ queue = hmq;
    std::thread([queue] {
        char buf[64];
        while (read(0, buf, sizeof buf) > 0) {
        }
        WinPostQueueMsg(queue, WM_QUIT, 0, 0);
    }).detach();
    printf("ready 0x%08lX\n", (unsigned long)dialog);
    fflush(stdout);
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0))
        WinDispatchMsg(hab, &q);
    WinDestroyWindow(dialog);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
