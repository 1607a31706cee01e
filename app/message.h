// Error and notice boxes with texts from the program's message table, and
// small text helpers that several subsystems share.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The message boxes of ShowMessage are titled "Parlan - Error #" and the
// message number.
#define MESSAGE_TITLE_PREFIX "Parlan - Error #"

// The styles of the program's message boxes.
#define STYLE_THREAD_ERROR MB_ICONEXCLAMATION                                   // 0x0020
#define STYLE_STARTUP_ERROR (MB_SYSTEMMODAL | MB_ICONEXCLAMATION)               // 0x1020
#define STYLE_INVALID_PARAMETER (MB_MOVEABLE | MB_ICONQUESTION | MB_OKCANCEL)   // 0x4011
#define STYLE_ERROR (MB_MOVEABLE | MB_ICONEXCLAMATION)                          // 0x4020
#define STYLE_PROFILE_ERROR (MB_MOVEABLE | MB_SYSTEMMODAL | MB_ICONEXCLAMATION) // 0x5020
#define STYLE_RESET_PROMPT (STYLE_PROFILE_ERROR | MB_OKCANCEL)                  // 0x5021

// 1 while a box of ShowMessage is on the screen.
extern USHORT messageBoxOpen;

// Shows text (or, when text is null, message `number` of the table) in a
// message box of the given MB_ style, owned by owner (0: the desktop).
// The box's MBID_ answer, or 0 when a box of ours is already open (then it
// only beeps).
USHORT ShowMessage(HWND owner, PCSZ text, USHORT number, USHORT style);

// Puts the first `count` characters of src in front of the text in dest
// (fewer when src is shorter). dest must have room for count more.
void InsertPrefix(PSZ dest, PCSZ src, USHORT count);

// A signed decimal number from -32767 to 32767, leading blanks and one sign
// allowed; anything else sets *error to 1 and gives 0.
SHORT ParseDecimal(PCSZ text, PUSHORT error);

// A hexadecimal number; text is uppercased in place. No character is
// refused: one that is not a digit counts as its code minus 55.
ULONG ParseHex(PSZ text);

// Turns a window-group item text ("...#~3 (work)\tCtrl+Shift+3") into the
// text of the item that repositions to the last group ("~...#3
// (work)\tCtrl+Shift+P"). A text without "~" is left alone.
void MakeLastRestoredText(PSZ text);
