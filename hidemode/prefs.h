// The DeroDize preferences: the dialog and the table of scan codes it
// learns while the user types the password.
#pragma once

#include "pm/pm.h"

#define SCAN_CODE_PAIRS 120

// Stores the pair unless the character is known or the table is full.
void RecordScanCode(UCHAR scanCode, CHAR character);
// Low byte: the character's scan code (0 when unknown); high byte: the
// index of its pair, or of the first free slot.
USHORT LookupScanCode(CHAR character);
// Replaces every character by its scan code: FALSE; TRUE (and an empty
// text) when a character has none.
BOOL ToScanCodes(PSZ text);

extern "C" MRESULT HIDEMODEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
