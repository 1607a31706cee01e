// The window list of these tests: RefreshList records its calls.
#pragma once

#include "app/winlist.h"

#include <vector>

struct Refresh {
    HWND dialog;
    HWND select;
    USHORT redraw;
};
std::vector<Refresh> Refreshes();
void ClearRefreshes();
