// Presentation spaces: an HPS wraps a cairo context on a window's surface,
// in pm coordinates (origin lower left, y up), clipped to the paint area,
// with the drawing state of the GPI calls.
#pragma once

#include "gpi/look/font.h"
#include "pm/pmwin.h"
#include "x11/lazycairo.h"

#include <map>
#include <string>

namespace pm::gpi {

struct Rgb {
    double r, g, b;
};

// A logical font of a presentation space.
struct LogFont {
    look::Font font;
    std::string facename; // as asked for
    USHORT fsSelection = 0;
};

// What GPI calls set and later calls draw with. A presentation space is
// used by one thread at a time, as on the platform.
struct PsState {
    bool rgb = false;              // colour values are 0xRRGGBB (LCOLF_RGB)
    LONG color = -3;               // CLR_DEFAULT
    LONG backColor = -3;           // CLR_DEFAULT
    LONG backMix = 5;              // BM_LEAVEALONE
    POINTL position{};             // the current position
    LONG charSet = 0;              // LCID_DEFAULT
    std::map<LONG, LogFont> fonts; // logical fonts by lcid
};

// A presentation space for a surface of the given height; 0 on failure.
// Without a surface (a memory presentation space with no bitmap yet) it has
// a state but no context.
HPS CreatePs(HWND hwnd, cairo_surface_t* surface, int height, const RECTL* clip);
// Points a presentation space at another surface (null: none), unclipped;
// its drawing state stays. False for an unknown space or a failed context.
bool SetPsSurface(HPS hps, cairo_surface_t* surface, int height);
// The context of a presentation space, or null.
cairo_t* ContextOf(HPS hps);
// The drawing state of a presentation space, or null.
PsState* StateOf(HPS hps);
HWND WindowOf(HPS hps);
void DestroyPs(HPS hps);

// The colour a value stands for in a presentation space; `background`
// picks what CLR_DEFAULT means. False for a value that is no colour.
bool ResolveColor(const PsState& st, LONG value, bool background, Rgb& out);

} // namespace pm::gpi
