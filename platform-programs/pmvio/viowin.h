// The session's window: a standard frame whose client "VioShield" draws
// the terminal's cells with the GPI, takes the keys, and offers the font
// switch and a terminal reset in the system menu.
#pragma once

#include "pm/pm.h"

#include <string>
#include <vector>

// Identifiers of the system-menu items the window adds.
inline constexpr USHORT kCmdReset = 0x0101;
inline constexpr USHORT kCmdFont = 0x0102;
// The font item's place in the system menu's drop-down.
inline constexpr SHORT kFontItemPosition = 12;

// Runs argv in a new window titled `title` until the program ends or the
// window goes; the program's exit status, or -1 (with a message on
// stderr) when the window or the program could not be started.
int RunVioSession(HAB hab, const std::vector<std::string>& argv, const std::string& title);
