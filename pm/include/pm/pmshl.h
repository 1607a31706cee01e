// The user profile (OS2.INI).
//
// Values are raw bytes under an application name and a key name; a string is
// stored with its NUL. The anchor block may be null (the normal call). Names
// are case-sensitive, not empty, at most 65534 characters; a value holds at
// most 65535 bytes.
//
// Lists: a null key asks for the key names of the application, a null
// application for the names of all applications; the answer is each name
// NUL-terminated, then one more NUL.
//
// A query into a buffer smaller than the value copies what fits and sets
// *pcb to the number of bytes copied; it still answers TRUE (use
// WinQueryProfileSize to see the whole length).
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

// Copies the value (or a list) into data; *pcb is the buffer size on entry
// and the number of bytes copied on return. FALSE when the application or
// key does not exist, the profile cannot be read or an argument is bad.
BOOL WinQueryProfileData(HAB hab, PCSZ app, PCSZ key, PVOID data, PUSHORT pcb);

// The length of the value (or of the list) in *pcb. A list longer than
// 65535 bytes answers 65535.
BOOL WinQueryProfileSize(HAB hab, PCSZ app, PCSZ key, PUSHORT pcb);

// Copies the value as text (up to its first NUL) into buf, or `def` when the
// key is missing or the profile cannot be read; at most cchMax - 1
// characters and a NUL. Returns the number of bytes copied including the NUL
// (0 when nothing was copied: no buffer, cchMax 0, or a missing key with a
// null default, in which case buf holds an empty text). With a null key or
// application the list is copied as it is, its last byte forced to NUL.
USHORT WinQueryProfileString(HAB hab, PCSZ app, PCSZ key, PCSZ def, PVOID buf, USHORT cchMax);

// Stores cb bytes under app/key. Null data deletes the key (FALSE when there
// was none); a null key deletes the whole application. Deleting the last key
// of an application removes the application.
BOOL WinWriteProfileData(HAB hab, PCSZ app, PCSZ key, const VOID* data, USHORT cb);

// Stores the text with its NUL. A null text deletes the key, a null key the
// whole application. A text of 65535 characters or more cannot be stored.
BOOL WinWriteProfileString(HAB hab, PCSZ app, PCSZ key, PCSZ text);

// The switch list: the desktop's list of programs that the task list shows
// and switches to. One list for the whole display, shared by every process.
typedef ULONG HSWITCH;
#define MAXNAMEL 60

// uchVisibility
#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
// fbJump
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

typedef struct _SWCNTRL {
    HWND hwnd;
    HWND hwndIcon; // the icon (a pointer handle)
    ULONG hprog;
    PID idProcess;
    USHORT idSession;
    UCHAR uchVisibility;
    UCHAR fbJump;
    CHAR szSwtitle[MAXNAMEL + 1];
} SWCNTRL, *PSWCNTRL;

typedef struct _SWENTRY {
    HSWITCH hswitch;
    SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

typedef struct _SWBLOCK {
    ULONG cswentry;
    SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

// Adds an entry (the title is cut to MAXNAMEL characters); 0 on failure.
HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl);
// 0, or ERROR_INVALID_HANDLE for an entry that is not in the list.
USHORT WinRemoveSwitchEntry(HSWITCH hsw);
USHORT WinChangeSwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
USHORT WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
// The entry of a window (or, with hwnd 0, of a process); 0 when none.
HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid);
// The entries whose windows still exist, as many as fit into cb bytes; the
// number of entries in the list. With a null block only the number.
ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cb);

// The shell names the window that shows the task list (0: none). A frame's
// SC_TASKMANAGER posts WM_SYSCOMMAND SC_TASKMANAGER (CMDSRC_OTHER) to it.
BOOL PmSetTaskListWindow(HWND hwnd);
HWND PmQueryTaskListWindow(void);
// Brings the entry's window to the front: restored when minimized, shown,
// on top, active. 0, or ERROR_INVALID_HANDLE.
USHORT WinSwitchToProgram(HSWITCH hsw);

PM_API_END
