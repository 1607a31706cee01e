// WM_CHAR of the session's window as input of its program.
#pragma once

#include "pm/pm.h"
#include "terminal.h"

// Sends what the key means to the program; false for keys that are not
// the program's (releases, Alt with a function key, lone shift keys), which
// go on to the frame.
bool KeyToTerminal(Terminal& term, MPARAM mp1, MPARAM mp2);
