// The DeroDize thread: it waits for the idle time or a DeroDize NOW
// request, decides whether to blank, blanks, bounces the pointer until the
// main window's input handling wakes it, and puts everything back.
#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "app/startup.h"
#include "hidemode/hidemode.h"

#include <cstring>

USHORT wrongPasswordSeen = 0;
USHORT startSoundPlaying = 0;

// A note above hearing: a rest.
#define REST 32767

typedef struct _NOTE {
    USHORT hz;
    USHORT ms;
} NOTE;

static const NOTE startTune[] = {
    {155, 300}, {REST, 50}, {155, 300}, {REST, 20}, {155, 200}, {REST, 20}, {155, 300},
    {REST, 50}, {185, 200}, {REST, 20}, {175, 200}, {REST, 20}, {175, 200}, {REST, 20},
    {155, 200}, {REST, 20}, {155, 200}, {REST, 20}, {147, 200}, {REST, 20}, {155, 200},
};

static const NOTE startBeeps[] = {
    {400, 300}, {REST, 20}, {600, 100}, {REST, 10}, {600, 100},
    {REST, 10}, {600, 100}, {REST, 10}, {400, 300},
};

// The bounce loop runs ten steps without waiting, then pauses. The pause
// is one clock tick of the system the program was written for, which is
// what its 1 ms wait lasted there; a literal 1 ms would move the pointer as
// fast as the processor allows.
#define BOUNCE_PAUSE_MS 32
// While the lock of a password is wanted, the thread looks at it this often
// (and asks for it again when it was refused or broken).
#define LOCK_CHECK_MS 250

BOOL PlayHideModeStartSound(void) {
    const NOTE* notes = nullptr;
    size_t count = 0;
    if (Options.soundFlags & SND_TUNE) {
        notes = startTune;
        count = sizeof startTune / sizeof startTune[0];
    } else if (Options.soundFlags & SND_BEEP) {
        notes = startBeeps;
        count = sizeof startBeeps / sizeof startBeeps[0];
    } else {
        return TRUE;
    }
    startSoundPlaying = 1;
    for (size_t i = 0; i < count; i++) {
        DosBeep(notes[i].hz, notes[i].ms);
        if (DosSemWait((HSEM)&semHideModeWake, SEM_IMMEDIATE_RETURN) == 0) {
            startSoundPlaying = 0;
            return FALSE;
        }
    }
    DosSleep(50);
    startSoundPlaying = 0;
    return TRUE;
}

void SuspendHideModeThread(void) {
    if (idleTimeoutMs != 0)
        DosSuspendThread(hideModeThreadId);
}

void ResumeHideModeThread(void) {
    if (idleTimeoutMs != 0)
        DosResumeThread(hideModeThreadId);
}

namespace {

// The foreground is a full-screen session: another screen group is in
// front, or the active window fills the screen (a video, a game).
BOOL ForegroundIsFullScreen(void) {
    SEL global = 0, local = 0;
    if (DosGetInfoSeg(&global, &local) == NO_ERROR) {
        const GINFOSEG* g = (const GINFOSEG*)MAKEP(global, 0);
        if (g && g->sgCurrent != 1)
            return TRUE;
    }
    return PmQueryFullScreenActive();
}

BOOL AnyButtonDown(void) {
    return WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) < 0 ||
           WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) < 0 ||
           WinGetKeyState(HWND_DESKTOP, VK_BUTTON3) < 0;
}

// Takes the mouse for the main window and shows the wait pointer; its
// handle goes to *held.
void TakePointer(HPOINTER* held) {
    if (WinQueryCapture(HWND_DESKTOP, FALSE))
        WinSetCapture(HWND_DESKTOP, 0);
    WinSetCapture(HWND_DESKTOP, hwndMain);
    *held = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    WinSetPointer(HWND_DESKTOP, *held);
}

// Brings the desktop, with the program's own task-list entry, to the front.
// The main window is only brought up when it is on the screen anyway: a
// hidden main window stays hidden.
void BringDesktopToFront(void) {
    if (taskListSwitchHandle && WinIsWindowVisible(hwndMain))
        WinSwitchToProgram(taskListSwitchHandle);
}

// Messages of the thread's queue are never dispatched: those that arrive
// (input of a capture) are dropped, so that they do not pile up.
void DropQueuedMessages(HAB habThread) {
    QMSG qmsg;
    while (WinPeekMsg(habThread, &qmsg, 0, 0, 0, PM_REMOVE)) {
    }
}

// The lock of keyboard and pointer while DeroDize lasts. Without a password
// it only keeps the waking key or click from other programs; with one it is
// what makes DeroDize a screen lock, so a refusal is told to the user and
// the lock is asked for again until it is had.
typedef struct _LOCKSTATE {
    BOOL wanted;   // the program's own password is in force
    BOOL noticed;  // the notice of a missing lock is shown
    ULONG checked; // time of the last look
} LOCKSTATE;

void HoldInputLock(LOCKSTATE* lock, HPOINTER pointer) {
    BOOL held = PmLockInput(pointer);
    if (lock->wanted && !held && !lock->noticed) {
        lock->noticed = TRUE;
        WinPostMsg(hwndMain, WMU_LOCKNOTICE, MPFROMSHORT(1), 0);
        WinAlarm(HWND_DESKTOP, WA_ERROR);
    } else if (held && lock->noticed) {
        lock->noticed = FALSE;
        WinPostMsg(hwndMain, WMU_LOCKNOTICE, MPFROMSHORT(0), 0);
    }
}

void ReleaseInputLock(LOCKSTATE* lock) {
    PmUnlockInput();
    if (lock->noticed)
        WinPostMsg(hwndMain, WMU_LOCKNOTICE, MPFROMSHORT(0), 0);
    lock->noticed = FALSE;
}

ULONG Now(void) {
    SEL global = 0, local = 0;
    if (DosGetInfoSeg(&global, &local) != NO_ERROR)
        return 0;
    return ((const GINFOSEG*)MAKEP(global, 0))->msecs;
}

// Starts the DeroDize program: name and parameters split at the first
// blank. *started gets the process id when it is given.
void StartDeroDizeProgram(PPID started) {
    CHAR line[sizeof hideModeProgram];
    memcpy(line, hideModeProgram, sizeof line);
    line[sizeof line - 1] = '\0';
    PSZ parameters = nullptr;
    if (PCH blank = strchr(line, ' ')) {
        *blank = '\0';
        parameters = blank + 1;
    }
    WinSetActiveWindow(HWND_DESKTOP, hwndMain);
    if (StartHideModeProgram(line, parameters, started) != 0) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    }
}

// Ends the DeroDize program's session. The input hook is released around
// it, so that the ending program's last input does not reach a hook that
// may be waiting on it.
void StopDeroDizeProgram(void) {
    BOOL hooked = pfnHookProc && hmodHook;
    if (hooked) {
        CallStopStayPut(1);
        WinReleaseHook(hab, 0, HK_INPUT, pfnHookProc, hmodHook);
        WinBroadcastMsg(HWND_DESKTOP, WM_NULL, 0, 0, BMSG_DESCENDANTS | BMSG_FRAMEONLY);
        DosSleep(1);
    }
    WinSetActiveWindow(HWND_DESKTOP, hwndMain);
    DosStopSession(STOP_SESSION_ALL, 0, 0);
    if (hooked) {
        WinSetHook(hab, 0, HK_INPUT, pfnHookProc, hmodHook);
        CallStartStayPut();
    }
}

// One wake-up cycle of the thread.
void HideModeCycle(HAB habThread) {
    HPOINTER pointer = 0;
    LONG bounceWait = 0;
    USHORT bounceCounter = 0;
    BOOL bouncing = TRUE;
    PID startedProcess = 0;
    PPID kill = nullptr;

    USHORT rc = DosSemWait((HSEM)&semHideModeWake, (LONG)idleTimeoutMs);
    // A program that asked the session's screen saver not to come (a video
    // player) keeps Auto DeroDize away; the next idle time is waited anew.
    if (rc == ERROR_SEM_TIMEOUT && hideModeNowRequested != 1 && PmQueryScreenSaverInhibit())
        rc = NO_ERROR;
    if (rc == ERROR_SEM_TIMEOUT || hideModeNowRequested == 1) {
        DosSemSet((HSEM)&semHideModeWake);
        BOOL fullScreen = ForegroundIsFullScreen();
        TakePointer(&pointer);

        BOOL refused = FALSE;
        if (!fullScreen && AnyButtonDown())
            refused = TRUE;
        else if (fullScreen && (Options.hideModeFlags & HM_NO_AUTO_FULLSCREEN) &&
                 !hideModeNowRequested)
            refused = TRUE;
        else if (!hideModeNowRequested && !PlayHideModeStartSound())
            refused = TRUE;

        if (refused) {
            hideModeActive = 0;
            hideModeNowRequested = 0;
        } else {
            hideModeActive = 1;
            // Input reported before the flag was seen (a move of the mouse
            // after the menu click or the hot key) was taken as input while
            // DeroDize is off and cleared the semaphore: it must not end
            // this DeroDize before it has begun.
            DosSemSet((HSEM)&semHideModeWake);
            if (fullScreen) {
                HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
                BringDesktopToFront();
                WinSetActiveWindow(HWND_DESKTOP, active);
            }
            if (hideModeNowRequested)
                DosSleep(1);
            hideModeNowRequested = 0;

            POINTL saved = {0, 0};
            WinQueryPointerPos(HWND_DESKTOP, &saved);

            BOOL enabledMain = FALSE;
            if (!WinIsWindowEnabled(hwndMain)) {
                WinEnableWindow(hwndMain, TRUE);
                enabledMain = TRUE;
            }
            if (Options.hideModeFlags & HM_NO_BOUNCE) {
                WinShowPointer(HWND_DESKTOP, FALSE);
                bouncing = FALSE;
                bounceWait = SEM_INDEFINITE_WAIT;
            } else {
                TakePointer(&pointer);
            }

            UCHAR savedPasswordLength = passwordLength;
            while (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) < 0 ||
                   WinGetKeyState(HWND_DESKTOP, VK_CTRL) < 0)
                DosSleep(1);
            if (EngageKeyboardProtection(Options.deviceScanPassword) == 0)
                passwordLength = 0;

            HWND taskList = BlankScreen();

            // The mouse goes from the capture to the lock, which holds the
            // keyboard as well.
            LOCKSTATE lock = {passwordLength != 0, FALSE, Now()};
            WinSetCapture(HWND_DESKTOP, 0);
            HoldInputLock(&lock, pointer);

            DosSemClear((HSEM)&semHideModeBlanked);
            if (bouncing)
                BouncePointer(TRUE, 0);
            if (bitmapPath[0] && !(Options.hideModeFlags & HM_BLACKOUT)) {
                WinPostMsg(hwndMain, WMU_BITMAPWINDOW, MPFROMSHORT(1), 0);
                DosSleep(1);
            }
            if (hideModeProgram[0]) {
                if (Options.hideModeFlags & HM_KILL_PROGRAM) {
                    startedProcess = 0;
                    kill = &startedProcess;
                }
                StartDeroDizeProgram(kill);
            }

            for (;;) {
                LONG wait = bounceWait;
                if (!bouncing && (lock.wanted || !PmQueryInputLock()))
                    wait = LOCK_CHECK_MS;
                if (DosSemWait((HSEM)&semHideModeWake, wait) != ERROR_SEM_TIMEOUT)
                    break;
                // The pointer, the task list and the lock are looked at
                // once a burst of steps, not at every step.
                BOOL look = !bouncing || bounceCounter == 1;
                if (look) {
                    ULONG now = Now();
                    if (now - lock.checked >= LOCK_CHECK_MS) {
                        lock.checked = now;
                        DropQueuedMessages(habThread);
                        if (lock.wanted || !PmQueryInputLock())
                            HoldInputLock(&lock, pointer);
                    }
                    if (bouncing && pointer && WinQueryPointer(HWND_DESKTOP) != pointer) {
                        if (!PmQueryInputLock())
                            WinSetCapture(HWND_DESKTOP, hwndMain);
                        WinSetPointer(HWND_DESKTOP, pointer);
                    }
                    if (taskList && WinIsWindowVisible(taskList))
                        WinSetWindowPos(taskList, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
                }
                if (bouncing && pointer && wrongPasswordSeen) {
                    pointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE);
                    WinSetPointer(HWND_DESKTOP, pointer);
                    wrongPasswordSeen = 0;
                }
                if (!bouncing)
                    continue;
                if (bounceCounter > 8) {
                    bounceCounter = 0;
                    bounceWait = BOUNCE_PAUSE_MS;
                } else if (bounceCounter == 1) {
                    bounceWait = 0;
                }
                bounceCounter++;
                BouncePointer(FALSE, Options.soundFlags & SND_BOUNCE);
            }

            ReleaseInputLock(&lock);
            passwordLength = savedPasswordLength;
            if (bitmapPath[0] && !(Options.hideModeFlags & HM_BLACKOUT))
                WinPostMsg(hwndMain, WMU_BITMAPWINDOW, MPFROMSHORT(0), 0);
            if (enabledMain) {
                WinEnableWindow(hwndMain, FALSE);
                WinSetWindowPos(hwndMain, 0, 0, 0, 0, 0, SWP_FOCUSDEACTIVATE | SWP_DEACTIVATE);
            }
            if (bouncing)
                WinSetPointerPos(HWND_DESKTOP, (SHORT)saved.x, (SHORT)saved.y);
            else
                WinShowPointer(HWND_DESKTOP, TRUE);
            if (kill && *kill)
                StopDeroDizeProgram();
            RestoreScreen();
        }
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        WinSetCapture(HWND_DESKTOP, 0);
        if (closeAfterHideMode)
            WinPostMsg(hwndMain, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        DropQueuedMessages(habThread);
    }
    DosSemSet((HSEM)&semHideModeWake);
    // A DeroDize NOW request whose clear came between the wake-up and the
    // set above would be lost: its flag is set before its clear, so it is
    // seen here and the thread looks again at once.
    if (hideModeNowRequested)
        DosSemClear((HSEM)&semHideModeWake);
    DosSemClear((HSEM)&semHideModeBlanked);
}

} // namespace

void HideModeThread(void) {
    HAB habThread = WinInitialize(0);
    HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
    WinCancelShutdown(hmqThread, TRUE);
    // Without a session bus there is nobody to ask for an inhibit.
    PmStartScreenSaverService();
    for (;;)
        HideModeCycle(habThread);
}
