// Threads, critical section, sleeping, process information, beeps.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

#ifndef ERROR_NOT_FROZEN
#define ERROR_NOT_FROZEN 90
#endif
#ifndef ERROR_CRITSEC_OVERFLOW
#define ERROR_CRITSEC_OVERFLOW 484
#endif
#ifndef ERROR_CRITSEC_UNDERFLOW
#define ERROR_CRITSEC_UNDERFLOW 485
#endif

// ---- Threads ----

// Starts a thread that runs pfn. pm allocates its stack: cbStack bytes,
// raised to at least 512 KiB (threads run X and drawing code), with a guard
// page below it. The thread id (the Linux thread id) goes to *ptid before
// the call returns. When pfn returns, the thread ends.
USHORT DosCreateThread(PFNTHREAD pfn, PTID ptid, ULONG cbStack);

// Stops a thread of this process until as many DosResumeThread calls as
// suspensions have been made. Works on threads made by DosCreateThread and
// on the thread that loaded pm (the main thread). It returns once the thread
// is stopped; when the thread is inside pm at that moment it returns at once
// and the thread stops as it leaves pm, so that it never stops holding a
// lock of pm. A thread cannot suspend itself. ERROR_INVALID_THREADID for
// the own thread, a thread that ended or an unknown id.
USHORT DosSuspendThread(TID tid);
// Undoes one suspension. ERROR_NOT_FROZEN when the thread is not suspended.
USHORT DosResumeThread(TID tid);

// The critical section of the process: a recursive exclusion among the
// threads that enter it. While one thread is inside, every other thread that
// calls DosEnterCritSec waits; threads that never enter it go on running
// (stopping them could leave the memory allocator or the X library locked).
// Calls nest; a thread that ends inside leaves it. ERROR_CRITSEC_UNDERFLOW
// from DosExitCritSec of a thread that is not inside.
USHORT DosEnterCritSec(void);
USHORT DosExitCritSec(void);

// Sleeps at least msec milliseconds; 0 gives the processor to another thread.
USHORT DosSleep(ULONG msec);

// ---- Process information ----

typedef struct _PIDINFO {
    PID pid;
    TID tid;
    PID pidParent;
} PIDINFO;
typedef PIDINFO* PPIDINFO;

USHORT DosGetPID(PPIDINFO ppidinfo);

// The program file that process pid runs, as a drive path ("C:\USR\BIN\xterm",
// real case), or the host path when no drive holds it; at most cb - 1
// characters and a NUL. ERROR_INVALID_PROCID when the process does not exist
// or its program cannot be read, ERROR_BUFFER_OVERFLOW when the name does
// not fit (the buffer then holds what fits).
USHORT PmQueryProcessProgram(PID pid, USHORT cb, PCH pch);

// The global information segment. Process ids are 32-bit here. The time
// fields are the local time when DosGetInfoSeg was last called; timezone is
// minutes west of UTC; pidForeground is 0 (not known). sgCurrent is 1 (the desktop's screen group)
// unless the desktop's virtual terminal is known not to be the active one.
typedef struct _GINFOSEG {
    ULONG time;  // seconds since 1970-01-01 00:00 UTC
    ULONG msecs; // milliseconds since boot
    UCHAR hour;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    USHORT timezone;
    USHORT cusecTimerInterval; // timer tick in units of 0.1 ms
    UCHAR day;
    UCHAR month;
    USHORT year;
    UCHAR weekday; // 0 = Sunday
    UCHAR uchMajorVersion;
    UCHAR uchMinorVersion;
    UCHAR chRevisionLetter;
    UCHAR sgCurrent;
    UCHAR sgMax;
    UCHAR cHugeShift;
    UCHAR fProtectModeOnly;
    PID pidForeground;
    UCHAR fDynamicSched;
    UCHAR csecMaxWait;
    USHORT cmsecMinSlice;
    USHORT cmsecMaxSlice;
    USHORT bootdrive;
    UCHAR amecRAS[32];
    UCHAR csgWindowableVioMax;
    UCHAR csgPMMax;
} GINFOSEG;
typedef GINFOSEG* PGINFOSEG;

// The local information segment of the process. Process and thread ids are
// 32-bit here; tidCurrent is the thread that called DosGetInfoSeg last.
typedef struct _LINFOSEG {
    PID pidCurrent;
    PID pidParent;
    USHORT prtyCurrent;
    TID tidCurrent;
    USHORT sgCurrent;
    UCHAR rfProcStatus;
    UCHAR dummy1;
    BOOL fForeground;
    UCHAR typeProcess;
    UCHAR dummy2;
    SEL selEnvironment;
    USHORT offCmdLine;
    USHORT cbDataSegment;
    USHORT cbStack;
    USHORT cbHeap;
    HMODULE hmod;
    SEL selDS;
} LINFOSEG;
typedef LINFOSEG* PLINFOSEG;

// The selectors of both information segments (read them with MAKEP(sel, 0)).
// Every call brings the time fields and the current thread up to date.
USHORT DosGetInfoSeg(PSEL pselGlobal, PSEL pselLocal);

// ---- Sound ----

// Sounds a tone of usFrequency hertz (0x25 to 0x7FFF, else
// ERROR_INVALID_FREQUENCY) for usDuration milliseconds and returns when that
// time has passed since the call. Plays on the default audio device when
// there is one; appends "beep FREQ MS" to the file PM_BEEP_LOG names.
USHORT DosBeep(USHORT usFrequency, USHORT usDuration);

PM_API_END
