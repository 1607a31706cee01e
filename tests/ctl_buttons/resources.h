// The test program's own resources (module 0): an icon and two bitmaps.
#pragma once

#include "pm/pm.h"

namespace ctltest {

// An icon with four zones, columns from the left: 0-7 leave the screen,
// 8-15 invert it, 16-31 are white in the upper half and black below.
constexpr USHORT kIconId = 21;
// 4 by 4 pels of 24 bits: red, green on top; blue, white below (2 by 2
// each).
constexpr USHORT kQuadrantsId = 30;
// 8 by 2 pels of 1 bit: the top row yellow, the bottom row magenta.
constexpr USHORT kTwoRowsId = 31;

} // namespace ctltest
