// Window-system helpers of the program: walking and searching the window
// tree, and reading and changing texts and menus of windows that may belong
// to other processes, through records in giveable shared memory.
#pragma once

#include "pm/pm.h"

// ---- Walking the window tree ----

// Called for every window of a walk with its depth below the root (the
// root's children have depth 0); nonzero goes on, 0 stops the whole walk.
typedef USHORT (*EnumWindowCallback)(HWND hwnd, SHORT depth, PVOID context);

// The state of one walk, shared by all its levels.
typedef struct _WalkState {
    SHORT depth;      // depth of the windows the current level enumerates
    BOOL started;     // windows are being reported
    USHORT keepGoing; // the callback's last result
    HWND startWindow; // reporting begins after this window
} WalkState;

// Walks the descendants of root (HWND_DESKTOP or HWND_OBJECT) depth first,
// topmost first, and calls callback for every window after start (start ==
// root: every window). The window on which the callback returned 0, or 0.
HWND EnumWindowTree(HWND root, HWND start, EnumWindowCallback callback, PVOID context);
// The same, the tree read as scope says (ENS_TREE, or ENS_CLASS for a walk
// that asks most windows only for their class, className; see
// PmSetEnumScope).
HWND EnumWindowTreeIn(USHORT scope, PCSZ className, HWND root, HWND start,
                      EnumWindowCallback callback, PVOID context);

// ---- The desktop's own windows ----

// Whether a window belongs to the desktop rather than to the user's work:
// a dock or panel, the desktop's background, a splash screen, a tool bar,
// a torn-off menu, a notification, a tooltip, a drag-and-drop window (as
// its program says with _NET_WM_WINDOW_TYPE), or a window manager's own
// window. Layouts, hide all and saved window groups leave such windows out.
BOOL IsDesktopFixture(HWND hwnd);

// ---- Searching by class and text ----

// What MatchClassAndText looks for; a null field matches anything.
typedef struct _WindowMatch {
    PCSZ className; // class name as WinQueryClassName reports it ("#1" for frames)
    PCSZ text;      // window text
} WindowMatch;

// The walk's callback of FindWindowByClassText: 0 when window's class and
// text equal those of match (a WindowMatch), else 1.
USHORT MatchClassAndText(HWND window, SHORT depth, PVOID match);

// The first window after start (HWND_DESKTOP: from the beginning) whose
// class and text equal the given ones, exactly; 0 when none does. The class
// is a name, null (any), or a class number with 0xFFFF in the high word
// (WC_FRAME). With lock set the window found comes back locked.
HWND FindWindowByClassText(HWND start, PCSZ pszClass, PCSZ pszText, BOOL lock);

// ---- The giveable item buffer ----

// Records that messages carry to windows of other processes live in one
// giveable segment that only grows and is kept for the whole run. A thread
// that finds it busy (another thread, or an outer call on its own thread
// that is still waiting for its message) gets a spare of its own, kept the
// same way, so that a buffer is never changed, replaced or freed while
// someone uses it.
#define GIVEABLE_BUFFER_SLOTS 8

typedef struct _GiveableBuffer {
    SEL selector; // 0: no segment held
    USHORT size;  // bytes of the segment
    BOOL inUse;   // handed out and not given back yet
} GiveableBuffer;

// Slot 0 is the item buffer; the others are the spares. Read and changed
// only inside the process's critical section.
extern GiveableBuffer giveableBuffers[GIVEABLE_BUFFER_SLOTS];

// The address of a buffer of at least size bytes that the process of hwnd
// can use (the segment is given to it when it is another process), or
// null. The buffer is the caller's until ReleaseGiveableBuffer.
PVOID GetGiveableBuffer(HWND hwnd, USHORT size);
// The same for a window whose process and thread the caller asked already
// (WinQueryWindowProcess).
PVOID GetGiveableBufferFor(PID pid, TID tid, USHORT size);
void ReleaseGiveableBuffer(PVOID buffer);

// ---- Texts and menus of any window ----

// How a menu item is named: by identifier or by zero-based position.
#define ITEM_BY_ID 0
#define ITEM_BY_POSITION 0x0190

// The text of any window, own or foreign, through WM_QUERYWINDOWPARAMS: at
// most maxLength characters and a NUL into buffer (maxLength + 1 bytes).
// The count of characters; 0 and buffer untouched when no item buffer
// could be had.
USHORT QueryWindowTextAny(HWND hwnd, USHORT maxLength, PCH buffer);

// The submenu of an item, or 0 (no such item, or no submenu).
HWND QueryMenuItemSubmenu(HWND hwndMenu, USHORT item, USHORT itemBy);

// The text of an item as MM_QUERYITEMTEXT gives it for a count of
// maxLength (so at most maxLength - 1 characters), and a NUL, into buffer
// (maxLength + 1 bytes). The count of characters copied.
USHORT QueryMenuItemText(HWND hwndMenu, USHORT item, USHORT maxLength, PCH buffer, USHORT itemBy);

// MM_SETITEMTEXT with the caller's own text (for menus of this process).
BOOL SetMenuItemText(HWND hwndMenu, USHORT item, PCSZ text, USHORT itemBy);

// The item's attributes under MIA_NODISMISS, MIA_FRAMED, MIA_CHECKED,
// MIA_DISABLED and MIA_HILITED.
USHORT QueryMenuItemAttr(HWND hwndMenu, USHORT item, USHORT itemBy);

// Changes the attributes of an item: the mask in the low word, the new
// values in the high word (MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)).
BOOL SetMenuItemAttr(HWND hwndMenu, USHORT item, ULONG maskAndValue, USHORT itemBy);

// Deletes an item (not in submenus); the number of items left.
SHORT DeleteMenuItem(HWND hwndMenu, USHORT item, USHORT itemBy);

// Inserts an item at position (MIT_END: last) into a menu of this process;
// text may be null (separators). Its position, or MIT_ERROR.
SHORT AddMenuItem(HWND hwndMenu, SHORT position, USHORT id, USHORT style, USHORT attribute,
                  HWND hwndSubmenu, PCSZ text);

// Sets a scroll bar's range (first value in the low word, last in the
// high word) and keeps its slider where it is.
BOOL SetScrollBarRange(HWND hwndScrollBar, ULONG range);
