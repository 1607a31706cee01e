// What a window shows on the screen, read from the root window by an X
// client of the test's own, as any other program would see it.
#pragma once

#include "controls/control.h"
#include "gpi/look/font.h"
#include "gpi/look/metrics.h"
#include "pm/pm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ctltest {

struct Box {
    int x = 0, y = 0, cx = 0, cy = 0; // pixels, top left origin
    bool Empty() const { return cx <= 0 || cy <= 0; }
};

class Shot {
  public:
    // The pixels of a window now, rows from the top; empty on failure.
    static Shot Of(HWND hwnd);
    bool Ok() const { return !px_.empty(); }
    int Width() const { return cx_; }
    int Height() const { return cy_; }
    // 0x00RRGGBB at (x, y) from the window's top left corner.
    uint32_t At(int x, int y) const;
    // The bounding box of the pixels that are not `colour`.
    Box Other(uint32_t colour) const;
    int Count(uint32_t colour) const;
    // Writes the pixels as a PNG file.
    bool WritePng(const std::string& path) const;

  private:
    int cx_ = 0, cy_ = 0;
    std::vector<uint32_t> px_;
};

// A system colour as the controls draw it now (the desktop's colours and,
// for the ones it does not keep, the default look).
inline uint32_t SysColour(LONG index) {
    pm::look::Palette p = pm::controls::SystemPalette();
    const pm::look::Rgb* e = pm::look::PaletteEntry(p, index);
    return e ? e->ToLong() : 0xFFFFFFFF;
}

} // namespace ctltest
