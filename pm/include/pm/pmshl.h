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

// Copies the value (or a list) into data; *pcb is the buffer size on entry
// and the number of bytes copied on return. FALSE when the application or
// key does not exist, the profile cannot be read or an argument is bad.
BOOL WinQueryProfileData(HAB hab, PSZ app, PSZ key, PVOID data, PUSHORT pcb);

// The length of the value (or of the list) in *pcb. A list longer than
// 65535 bytes answers 65535.
BOOL WinQueryProfileSize(HAB hab, PSZ app, PSZ key, PUSHORT pcb);

// Copies the value as text (up to its first NUL) into buf, or `def` when the
// key is missing or the profile cannot be read; at most cchMax - 1
// characters and a NUL. Returns the number of bytes copied including the NUL
// (0 when nothing was copied: no buffer, cchMax 0, or a missing key with a
// null default, in which case buf holds an empty text). With a null key or
// application the list is copied as it is, its last byte forced to NUL.
USHORT WinQueryProfileString(HAB hab, PSZ app, PSZ key, PSZ def, PVOID buf, USHORT cchMax);

// Stores cb bytes under app/key. Null data deletes the key (FALSE when there
// was none); a null key deletes the whole application. Deleting the last key
// of an application removes the application.
BOOL WinWriteProfileData(HAB hab, PSZ app, PSZ key, PVOID data, USHORT cb);

// Stores the text with its NUL. A null text deletes the key, a null key the
// whole application. A text of 65535 characters or more cannot be stored.
BOOL WinWriteProfileString(HAB hab, PSZ app, PSZ key, PSZ text);
