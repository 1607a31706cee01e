// One line of `pmwin tree`: what the walk knows of a window, as text.
#pragma once

#include "pm/pm.h"

#include <string>

struct TREELINE {
    int depth;        // two blanks a level
    HWND hwnd;        // 0xHHHH:LLLL
    const char* cls;  // "-" when empty
    USHORT id;        // 0x%04X
    ULONG style;      // 0x%08X, and visible|hidden from WS_VISIBLE
    PID pid;          // decimal
    int x, y, cx, cy; // decimal
    const char* text; // in double quotes, " and \ escaped
};

// Appends the line and its newline to out, as
//   "%*s0x%04X:%04X %s 0x%04X 0x%08lX %lu %d %d %d %d %s %s\n"
// would print it, without a format string to interpret per line.
void AppendTreeLine(std::string& out, const TREELINE& l);
