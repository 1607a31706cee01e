// Sessions and processes: starting programs, stopping sessions, killing processes.
//
// Every session runs in a process group (and Linux session) of its own.
// Related (child) sessions are children of the caller and reaped by pm;
// independent sessions are handed to the system and are no children of the
// caller.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11
#endif
#ifndef ERROR_SMG_INVALID_DATA_LENGTH
#define ERROR_SMG_INVALID_DATA_LENGTH 465
#endif

#define SSF_RELATED_INDEPENDENT 0
#define SSF_RELATED_CHILD 1

#define SSF_FGBG_FORE 0
#define SSF_FGBG_BACK 1

#define SSF_TRACEOPT_NONE 0

#define SSF_INHERTOPT_SHELL 0
#define SSF_INHERTOPT_PARENT 1

#define SSF_TYPE_DEFAULT 0
#define SSF_TYPE_FULLSCREEN 1
#define SSF_TYPE_WINDOWABLEVIO 2
#define SSF_TYPE_PM 3

#define SSF_CONTROL_VISIBLE 0x0000
#define SSF_CONTROL_INVISIBLE 0x0001
#define SSF_CONTROL_MAXIMIZE 0x0002
#define SSF_CONTROL_MINIMIZE 0x0004
#define SSF_CONTROL_NOAUTOCLOSE 0x0008
#define SSF_CONTROL_SETPOS 0x8000

// Length values of the older, shorter forms of the record: up to TermQ, up
// to InheritOpt, and every field (as the platform packed it). sizeof our
// record means every field as well.
#define STARTDATA_LENGTH_TERMQ 24
#define STARTDATA_LENGTH_INHERITOPT 30
#define STARTDATA_LENGTH_FULL 50

typedef struct _STARTDATA {
    USHORT Length;
    USHORT Related;          // SSF_RELATED_*
    USHORT FgBg;             // SSF_FGBG_*
    USHORT TraceOpt;         // must be SSF_TRACEOPT_NONE
    PCSZ PgmTitle;           // null or "": no title
    PCSZ PgmName;            // a drive path, a bare name found along PATH, "CMD.EXE" or ""
    const BYTE* PgmInputs;   // the arguments: blanks separate, double quotes group
    const BYTE* TermQ;       // must be null: no termination queues
    const BYTE* Environment; // NAME=VALUE strings, each ending in NUL, then ""; null: inherit
    USHORT InheritOpt;       // SSF_INHERTOPT_*
    USHORT SessionType;      // SSF_TYPE_*: every type runs the program as it is
    PCSZ IconFile;
    ULONG PgmHandle;
    USHORT PgmControl;
    USHORT InitXPos;
    USHORT InitYPos;
    USHORT InitXSize;
    USHORT InitYSize;
} STARTDATA;
typedef STARTDATA* PSTARTDATA;

// Starts a session.
// - PgmName "CMD.EXE" (any case, any directory) with PgmInputs "/C <file>
//   <params>" (or /K) runs the command file <file> with /bin/sh, the
//   parameters as its arguments; a <file> that is a program (ELF, or "#!"
//   and executable) runs directly. A PgmName ending in ".CMD" runs that
//   command file the same way with PgmInputs as its parameters.
// - An empty PgmName with empty inputs opens a terminal session: pmvio next
//   to the executable, else xterm; with inputs it is the command processor.
// - PgmTitle reaches the program as the environment variable
//   PM_SESSION_TITLE.
// - InheritOpt SSF_INHERTOPT_PARENT starts in the current directory;
//   SSF_INHERTOPT_SHELL in $HOME.
// *pidSession gets the session id, *ppid (when not null) the process id.
// Errors: ERROR_FILE_NOT_FOUND (no such program or command file),
// ERROR_ACCESS_DENIED, ERROR_BAD_FORMAT (the program cannot be run), the
// ERROR_SMG_* codes for bad record fields, ERROR_INVALID_PARAMETER.
USHORT DosStartSession(PSTARTDATA psd, PUSHORT pidSession, PPID ppid);

#define STOP_SESSION_SPECIFIED 0
#define STOP_SESSION_ALL 1

// Ends one related session of the caller, or all of them: SIGTERM to the
// session's process group, SIGKILL after a bound, then reaped. Independent
// sessions are not touched (ERROR_SMG_SESSION_NOT_FOUND when named).
USHORT DosStopSession(USHORT fScope, USHORT idSession, ULONG ulReserved);

#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1

// Ends a process (SIGKILL), with DKP_PROCESSTREE its descendants as well.
// ERROR_INVALID_PROCID for an unknown process, ERROR_ACCESS_DENIED when
// not permitted.
USHORT DosKillProcess(USHORT fScope, PID pid);

PM_API_END
