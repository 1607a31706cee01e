// The program's start-up on the main thread, the hand-off of startup
// parameters to a running instance, the main dialog's first messages and
// the shutdown in its order.
#include "app/startup.h"

#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/mainbox.h"
#include "app/message.h"
#include "app/options.h"
#include "app/params.h"
#include "dialogs/helpboxes.h"
#include "groups/groupnames.h"
#include "hidemode/hidemode.h"
#include "winsys/winsys.h"

#include <cstring>

CHAR startupParameters[PARAMETERS_SIZE] = "";

// Stack of the DeroDize thread.
#define HIDEMODE_STACK_SIZE 32768

// Characters that need no pause before the main window comes up.
#define NO_PAUSE_LETTERS "JVNAHIK"
#define STARTUP_PAUSES 50

#define INVALID_PREFIX "Invalid Parlan startup parameter: \""
#define INVALID_PREFIX_LENGTH 35
#define INVALID_SUFFIX "\".\nSelect \"Ok\" to view valid Parlan startup parameters."

#define SBS_AUTOTRACK_BIT 4

static_assert(sizeof(INVALID_PREFIX) - 1 == INVALID_PREFIX_LENGTH);

static MAINCREATEPARAMS mainCreateParams;

// Stack of the thread that makes the first segment.
#define SEGMENTS_STACK_SIZE 16384

// Clear once the thread below is through (set while it runs).
static ULONG segmentsReady = 0;

// ---- Small services ----

void ShowInvalidParameters(PCSZ rewritten) {
    CHAR text[INVALID_PREFIX_LENGTH + RECEIVED_PARAMETERS_SIZE + sizeof(INVALID_SUFFIX)];
    size_t n = strnlen(rewritten, RECEIVED_PARAMETERS_MAX);
    memcpy(text, rewritten, n);
    text[n] = '\0';
    InsertPrefix(text, INVALID_PREFIX, INVALID_PREFIX_LENGTH);
    strcat(text, INVALID_SUFFIX);
    if (ShowMessage(0, text, MSG_INVALID_PARAMETER, STYLE_INVALID_PARAMETER) == MBID_OK)
        WinDlgBox(HWND_DESKTOP, WinQueryActiveWindow(HWND_DESKTOP, FALSE), STATICBOX, 0,
                  DLG_PARAMETERHELP, nullptr);
}

// Joins the arguments into startupParameters. FALSE when they do not fit;
// then startupParameters names the first argument that does not.
static BOOL JoinArguments(int argc, char* argv[]) {
    size_t used = 0;
    startupParameters[0] = '\0';
    for (int i = 1; i < argc; i++) {
        size_t n = strlen(argv[i]);
        if (n > PARAMETERS_MAX - used) {
            strncpy(startupParameters, argv[i], RECEIVED_PARAMETERS_MAX);
            startupParameters[RECEIVED_PARAMETERS_MAX] = '\0';
            return FALSE;
        }
        memcpy(startupParameters + used, argv[i], n + 1);
        used += n;
    }
    return TRUE;
}

// A second instance hands its parameters to the running one. 0, or the
// message number of the failure.
static USHORT HandOffParameters(HWND running) {
    USHORT cb = (USHORT)(strlen(startupParameters) + 1);
    // The running instance takes no more than its buffer holds.
    if (cb > RECEIVED_PARAMETERS_SIZE)
        return MSG_HANDOFF_FAILED;
    SEL own = 0, theirs = 0;
    PID pid = 0;
    TID tid = 0;
    if (DosAllocSeg(cb, &own, SEG_GIVEABLE) != NO_ERROR)
        return MSG_HANDOFF_FAILED;
    if (!WinQueryWindowProcess(running, &pid, &tid) || DosGiveSeg(own, pid, &theirs) != NO_ERROR) {
        DosFreeSeg(own);
        return MSG_HANDOFF_FAILED;
    }
    memcpy(MAKEP(own, 0), startupParameters, cb);
    WinPostMsg(running, WMU_PARAMETERS, MPFROMLONG(MAKEULONG(0, theirs)), 0);
    DosFreeSeg(own);
    return 0;
}

// The process's first segment announces it to the other processes and
// clears away what ended desktops left (a look at every desktop's mark):
// made on a thread of its own at the start, it is through by the time the
// main window's first item buffer needs one.
static void PrepareSegments(void) {
    SEL sel = 0;
    if (DosAllocSeg(1, &sel, SEG_NONSHARED) == NO_ERROR)
        DosFreeSeg(sel);
    DosSemClear(&segmentsReady);
}

// ---- The run ----

int RunParlan(int argc, char* argv[], PFNWP mainDialogProc) {
    PmStartMark("main");
    // The font is read on a thread of its own meanwhile: the connection
    // and the instance search below wait on the X server.
    PmPreparePainting();
    DosSemSet(&segmentsReady);
    TID segmentsThread = 0;
    if (DosCreateThread(PrepareSegments, &segmentsThread, SEGMENTS_STACK_SIZE) != NO_ERROR)
        DosSemClear(&segmentsReady);
    BOOL fitted = JoinArguments(argc, argv);

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    if (!hmq) {
        DosSemWait(&segmentsReady, SEM_INDEFINITE_WAIT);
        return STARTUP_ERROR_EXIT;
    }
    DosSemSet(&delaySemaphore);
    PmStartMark("queue");

    HWND running = FindWindowByClassText(HWND_DESKTOP, WC_FRAME, MAIN_WINDOW_TITLE, FALSE);
    PmStartMark("instance searched");
    if (running) {
        if (!startupParameters[0]) {
            ShowMessage(0, nullptr, MSG_INSTANCE_RUNNING, STYLE_STARTUP_ERROR);
            return ShutdownParlan(TRUE);
        }
        if (!fitted || HandOffParameters(running) != 0) {
            ShowMessage(0, nullptr, MSG_HANDOFF_FAILED, STYLE_STARTUP_ERROR);
            return ShutdownParlan(TRUE);
        }
        return ShutdownParlan(FALSE);
    }

    PFNINITPROC init = nullptr;
    if (USHORT msg = OpenHookLibrary(&init)) {
        ShowMessage(0, nullptr, msg, STYLE_STARTUP_ERROR);
        return ShutdownParlan(TRUE);
    }

    if (!fitted || !ValidateParameters(startupParameters, PARAMETER_LETTERS)) {
        ShowInvalidParameters(startupParameters);
        return ShutdownParlan(TRUE);
    }

    // Parameters that work on other windows give them a moment first.
    if (strspn(startupParameters, NO_PAUSE_LETTERS) != strlen(startupParameters))
        for (int i = 0; i < STARTUP_PAUSES; i++)
            DosSleep(1);

    if (CheckProfileFormat(OPTIONS_APP) != 0 || !LoadOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 1))
        return ShutdownParlan(FALSE);

    WinQueryProfileString(0, OPTIONS_APP, BITMAP_PATH_KEY, "", bitmapPath, sizeof bitmapPath - 1);
    WinQueryProfileString(0, OPTIONS_APP, HIDE_PROGRAM_KEY, "", hideModeProgram,
                          sizeof hideModeProgram - 1);

    // A DeroDize of a run that was killed left windows hidden and the
    // background black: put them back first.
    RecoverBlankedScreen();

    idleTimeoutMs = (ULONG)((LONG)Options.hideModeMinutes * 60000L);
    if (idleTimeoutMs == 0)
        idleTimeoutMs = 0xFFFFFFFFUL;
    passwordLength = (UCHAR)strnlen(Options.hideModePassword, sizeof Options.hideModePassword);

    ReadGroupNames(OPTIONS_APP, GROUP_NAMES_KEY, GroupNameTable);

    DosSemSet(&semHideModeWake);
    if (DosCreateThread(HideModeThread, &hideModeThreadId, HIDEMODE_STACK_SIZE) != NO_ERROR) {
        DosSemClear(&semHideModeWake);
        ShowMessage(0, nullptr, MSG_NO_HIDEMODE_THREAD, STYLE_THREAD_ERROR);
        hideModeUnavailable = 1;
        idleTimeoutMs = 0;
    }

    PmStartMark("main window");
    mainCreateParams.parameters = startupParameters;
    mainCreateParams.hideModeUnavailable = hideModeUnavailable;
    hwndMain =
        WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, mainDialogProc, 0, DLG_MAIN, &mainCreateParams);
    if (!hwndMain)
        return ShutdownParlan(FALSE);

    PmStartMark("main window made");
    init(hwndMain);
    SetInputHook();
    PmStartMark("input hook set");

    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0))
        WinDispatchMsg(hab, &qmsg);

    WinDestroyWindow(hwndMain);
    return ShutdownParlan(FALSE);
}

int ShutdownParlan(BOOL startupError) {
    // No thread of the start is left inside pm when the process ends.
    DosSemWait(&segmentsReady, SEM_INDEFINITE_WAIT);
    ReleaseInputHook();
    if (hmodHook) {
        DosFreeModule(hmodHook);
        hmodHook = 0;
        WinBroadcastMsg(HWND_DESKTOP, WM_NULL, 0, 0, BMSG_POST | BMSG_DESCENDANTS | BMSG_FRAMEONLY);
        DosSleep(50);
    }
    WinDestroyMsgQueue(hmq);
    hmq = 0;
    int rc = WinTerminate(hab);
    return startupError ? STARTUP_ERROR_EXIT : rc;
}

// ---- The main dialog's first messages ----

MRESULT MainInitDialog(HWND hwnd, MPARAM mp2) {
    PMAINCREATEPARAMS create = (PMAINCREATEPARAMS)PVOIDFROMMP(mp2);
    hwndMain = hwnd;
    if (create)
        hideModeUnavailable = create->hideModeUnavailable;

    FindHookAcknowledge();

    hptrIcon = WinLoadPointer(HWND_DESKTOP, 0, PTR_PROGRAM);
    WinDefDlgProc(hwnd, WM_SETICON, MPFROMLONG(hptrIcon), 0);

    // Size and Maximize go (this window has neither); About comes in.
    HWND sysMenu = QueryMenuItemSubmenu(WinWindowFromID(hwnd, FID_SYSMENU), 0, ITEM_BY_POSITION);
    if (sysMenu) {
        DeleteMenuItem(sysMenu, 2, ITEM_BY_POSITION);
        DeleteMenuItem(sysMenu, 3, ITEM_BY_POSITION);
        AddMenuItem(sysMenu, MIT_END, ID_SEPARATOR, MIS_SEPARATOR, 0, 0, nullptr);
        AddMenuItem(sysMenu, MIT_END, ID_ABOUT, MIS_TEXT, 0, 0, "~About Parlan...");
    }

    PmStartMark("list filling");
    ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 1);
    PmStartMark("list filled");

    if (hideModeUnavailable) {
        HWND menu = WinWindowFromID(hwnd, FID_MENU);
        SetMenuItemAttr(QueryMenuItemSubmenu(menu, MENU_GOODIES, ITEM_BY_ID), ID_HIDEMODE_NOW,
                        MAKEULONG(MIA_DISABLED, MIA_DISABLED), ITEM_BY_ID);
        SetMenuItemAttr(QueryMenuItemSubmenu(menu, MENU_OPTIONS, ITEM_BY_ID),
                        ID_HIDEMODE_PREFERENCES, MAKEULONG(MIA_DISABLED, MIA_DISABLED), ITEM_BY_ID);
    }

    HWND scroll = WinQueryWindow(WinWindowFromID(hwnd, ID_LISTBOX), QW_TOP, FALSE);
    if (scroll)
        WinSetWindowULong(scroll, QWL_STYLE,
                          WinQueryWindowULong(scroll, QWL_STYLE) | SBS_AUTOTRACK_BIT);

    WinSetWindowULong(hwnd, QWL_HWNDFOCUSSAVE, WinWindowFromID(hwnd, ID_FLASH));

    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    mainRestoreRect[0] = swp.x;
    mainRestoreRect[1] = swp.y;
    mainRestoreRect[2] = swp.cx;
    mainRestoreRect[3] = swp.cy;
    WinSetWindowPos(hwnd, 0, PARKED_X, swp.y, 0, 0, SWP_SIZE | SWP_MOVE | SWP_NOADJUST);

    WinPostMsg(hwnd, WMU_STARTUP, mp2, 0);
    return MRFROMSHORT(TRUE);
}

// Applies a disposition of the startup parameters that asks to end the
// program while a DeroDize is still to come or on: hide instead, and end
// when that DeroDize ends. Ending at once would leave the desktop blank,
// with the input hook gone that could end it. A DeroDize that is on counts
// when the run itself asked for it (/N/K) or when withActive is set.
static SHORT DeferCloseToHideMode(SHORT d, PSZ text, BOOL withActive) {
    if (d != -1)
        return d;
    BOOL askedNow = text && strchr(text, 'N') != nullptr;
    if (!hideModeNowRequested && !(hideModeActive && (askedNow || withActive)))
        return d;
    closeAfterHideMode = 1;
    // The thread looks at the flag once its DeroDize is over; one that was
    // over before the flag was set is ended here (a second close is
    // harmless, the first one ends the message loop).
    if (!hideModeNowRequested && !hideModeActive)
        WinPostMsg(hwndMain, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    return 0x10;
}

// The main window's end state after a run of parameters while a DeroDize
// is on (/N): it stays hidden with the other windows, and DeroDize's end
// shows it or leaves it hidden as the run decided.
static USHORT KeepHiddenDuringHideMode(HWND hwnd, USHORT f) {
    if (!hideModeActive || !(f & (SWP_SHOW | SWP_HIDE)))
        return f;
    if (!SetRestoredVisibility(hwnd, (f & SWP_HIDE) ? FALSE : TRUE))
        return f;
    return USHORT((f & ~SWP_SHOW) | SWP_HIDE);
}

MRESULT MainStartup(HWND hwnd, MPARAM mp1) {
    PMAINCREATEPARAMS create = (PMAINCREATEPARAMS)PVOIDFROMMP(mp1);

    SWCNTRL swctl;
    memset(&swctl, 0, sizeof swctl);
    PID pid = 0;
    TID tid = 0;
    WinQueryWindowProcess(hwnd, &pid, &tid);
    swctl.hwnd = hwnd;
    swctl.hwndIcon = hptrIcon;
    swctl.hprog = 0;
    swctl.idProcess = pid;
    swctl.idSession = 0;
    swctl.uchVisibility = SWL_VISIBLE;
    swctl.fbJump = SWL_JUMPABLE;
    strncpy(swctl.szSwtitle, MAIN_WINDOW_TITLE, MAXNAMEL);
    swctl.szSwtitle[MAXNAMEL] = '\0';
    taskListSwitchHandle = WinAddSwitchEntry(&swctl);

    BuildGroupMenu(GroupNameTable);

    PSZ parameters = create ? create->parameters : startupParameters;
    SHORT d = DeferCloseToHideMode(ProcessParameters(parameters, hwnd, hwnd), parameters, TRUE);
    if (d == -1) {
        ReleaseInputHook();
        WinPostMsg(hwnd, WM_CLOSE, 0, 0);
    } else {
        USHORT f = 0;
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        if (swp.x == PARKED_X && swp.cx == 0 && swp.cy == 0) {
            WinSetWindowPos(hwnd, 0, mainRestoreRect[0], mainRestoreRect[1], mainRestoreRect[2],
                            mainRestoreRect[3], SWP_SIZE | SWP_MOVE | (d > 0 ? SWP_HIDE : 0));
            f = (d & 0x10) ? 0 : SWP_SHOW;
            if (d == 0 && WinIsWindowVisible(hwnd))
                WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_FLASH));
        }
        if (d > 0)
            f |= SWP_DEACTIVATE;
        if (d & 0x400)
            f |= SWP_MINIMIZE;
        if (d & 0x10)
            f |= SWP_HIDE;
        f = KeepHiddenDuringHideMode(hwnd, f);
        if (f)
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, f);
    }

    if (!hideModeUnavailable && Options.deviceScanPassword[0])
        LoadKeyboardPassword(Options.deviceScanPassword);

    CallUserExtension(0);
    PmStartMark("shown");
    return 0;
}

MRESULT MainParameters(HWND hwnd, MPARAM mp1) {
    SEL sel = HIUSHORT(LONGFROMMP(mp1));
    ULONG size = 0;
    // Only a segment given to this process is read; anything else is no
    // hand-off of ours.
    if (DosSizeSeg(sel, &size) != NO_ERROR)
        return 0;
    CHAR text[RECEIVED_PARAMETERS_SIZE];
    const CHAR* given = (const CHAR*)MAKEP(sel, LOUSHORT(LONGFROMMP(mp1)));
    ULONG room = size > LOUSHORT(LONGFROMMP(mp1)) ? size - LOUSHORT(LONGFROMMP(mp1)) : 0;
    size_t limit = room < sizeof text ? room : sizeof text;
    size_t n = strnlen(given, limit);
    // The text and its NUL must lie inside the segment and fit the buffer.
    BOOL fitted = n < limit;
    if (n > RECEIVED_PARAMETERS_MAX)
        n = RECEIVED_PARAMETERS_MAX;
    memcpy(text, given, n);
    text[n] = '\0';

    if (!fitted || !ValidateParameters(text, PARAMETER_LETTERS)) {
        ShowInvalidParameters(text);
    } else {
        SHORT d = DeferCloseToHideMode(ProcessParameters(text, hwnd, hwnd), text, FALSE);
        if (d == -1) {
            if (!hideModeActive)
                WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        } else {
            USHORT f = KeepHiddenDuringHideMode(hwnd, (USHORT)d);
            if (f)
                WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, f);
        }
    }
    DosFreeSeg(sel);
    return 0;
}

MRESULT MainClose(HWND hwnd) {
    WinDestroyPointer(hptrIcon);
    ReleaseInputHook();
    if (Options.deviceScanPassword[0])
        LoadKeyboardPassword("");
    WinPostMsg(hwnd, WM_QUIT, 0, 0);
    WinDismissDlg(hwnd, 1);
    return MRFROMSHORT(TRUE);
}
