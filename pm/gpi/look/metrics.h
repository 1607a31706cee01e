// The sizes of the frame controls and controls, derived from the system
// font so that everything scales with it.
#pragma once

#include "gpi/look/font.h"

namespace pm::look {

struct Metrics {
    int border = 1;          // a thin border
    int sizeBorder = 4;      // the sizing border
    int dlgBorder = 4;       // the dialog border
    int titleBarHeight = 0;  // the row of the title bar and its buttons
    int minMaxWidth = 0;     // one minimize or maximize button
    int menuBarHeight = 0;   // one row of the menu bar, with its line
    int scrollBarWidth = 16; // vertical bars across, horizontal bars high
    int minSlider = 8;       // the shortest slider
    int iconSize = 32;
    int checkBoxSize = 0; // the box of a check box or radio button
};

Metrics SystemMetrics(const Font& font);

} // namespace pm::look
