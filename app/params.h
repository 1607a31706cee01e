// Startup parameters: one letter or digit behind each slash ("/X/S/3"),
// given on the command line or handed over by a second instance.
#pragma once

#include "pm/pm.h"

// The characters a parameter may be, after upper-casing.
#define PARAMETER_LETTERS "PVFBLRXYSTUWNDJAHIK0123456789"

// Checks text against letters: 1 with text rewritten to its compact form
// (upper-case letters and digits only), 0 with text rewritten to name the
// offending parameter ("/null" for a slash without its letter: text needs
// room for 6 bytes).
USHORT ValidateParameters(PSZ text, PCSZ letters);

// Carries out the compact parameters: -1 to end the program, else 0x10
// (hide the main window), 0x400 (minimize it), both or 0 (built with its
// subsystem).
SHORT ProcessParameters(PSZ text, HWND hwndCommand, HWND hwndMainWindow);
