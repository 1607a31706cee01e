// The clipboard: the desktop's CLIPBOARD selection, shared with every X
// client. One thread of a process has it open at a time.
#pragma once

#include "pm/os2def.h"

#include <cstdint>

PM_API_BEGIN

// Formats.
#define CF_TEXT 1

// Format information: how the data is handed over. Text comes as a
// pointer to a zero-ended string; the clipboard keeps a copy.
#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_SELECTOR 0x0100
#define CFI_HANDLE 0x0200
#define CFI_POINTER 0x0400

// Waits until no other thread of the process has the clipboard open.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
// The clipboard holds nothing afterwards (for every client of the desktop).
BOOL WinEmptyClipbrd(HAB hab);
// The data is pointer-sized here: a CFI_POINTER text is its address.
BOOL WinSetClipbrdData(HAB hab, uintptr_t ulData, USHORT fmt, USHORT rgfFmtInfo);
// The address of the clipboard's text (CF_TEXT), 0 when it holds none. It
// stays valid until the clipboard is emptied, or closed and opened again.
uintptr_t WinQueryClipbrdData(HAB hab, USHORT fmt);

PM_API_END
