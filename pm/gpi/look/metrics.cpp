#include "gpi/look/metrics.h"

#include <algorithm>

namespace pm::look {

Metrics SystemMetrics(const Font& font) {
    const FontMetrics& fm = font.Metrics();
    Metrics m;
    m.titleBarHeight = fm.height + 5;
    m.minMaxWidth = m.titleBarHeight;
    m.menuBarHeight = fm.height + 5;
    m.scrollBarWidth = std::max(16, fm.height);
    m.minSlider = std::max(8, fm.height / 2);
    // Odd, so the mark and the dot have a centre pixel.
    m.checkBoxSize = std::max(9, fm.ascent) | 1;
    return m;
}

} // namespace pm::look
