// A dialog's face: the dialog background inside the frame's border.
#include "gpi/look/paint.h"
#include "controls/frame.h"
#include "dlg/dlg.h"
#include "gpi/look/font.h"

namespace pm::dlg {

bool PaintDialog(HWND dlg) {
    ULONG style = WinQueryWindowULong(dlg, QWL_STYLE);
    if (style & WS_MINIMIZED)
        return false; // the frame draws the icon
    bool active = controls::IsActiveFrame(dlg);
    look::Palette p = controls::SystemPalette();
    controls::PaintWindow(dlg, [&](cairo_t* cr, int cx, int cy) {
        look::Rect all{0, 0, cx, cy};
        bool none = false;
        look::BorderKind kind = controls::BorderKindOf(style, none);
        int bcx = 0, bcy = 0;
        controls::BorderSize(dlg, bcx, bcy);
        look::FillRect(cr, all.Inset(bcx, bcy), p.dialogBackground);
        if (none)
            return;
        look::Metrics m = look::SystemMetrics(look::Font::System());
        m.sizeBorder = m.dlgBorder = m.border = std::max(bcx, 1);
        look::DrawBorder(cr, all, kind, active, p, m);
    });
    return true;
}

} // namespace pm::dlg
