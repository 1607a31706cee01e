// Colours, the current position and boxes of a presentation space.
#include "gpi/ps.h"
#include "kernel/apiscope.h"
#include "pm/pmgpi.h"

#include <algorithm>

namespace {

using pm::gpi::PsState;

bool Usable(PsState* st, LONG value, bool background) {
    pm::gpi::Rgb c;
    return st && pm::gpi::ResolveColor(*st, value, background, c);
}

} // namespace

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG, LONG, PLONG) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st)
        return FALSE;
    // Only the two whole-table modes: the default indices and plain RGB.
    if (lFormat == LCOLF_RGB)
        st->rgb = true;
    else if (lFormat == LCOLF_DEFAULT || (flOptions & LCOL_RESET))
        st->rgb = false;
    else
        return FALSE;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL GpiSetColor(HPS hps, LONG lColor) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!Usable(st, lColor, false))
        return FALSE;
    st->color = lColor;
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiQueryColor(HPS hps) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    return st ? st->color : CLR_ERROR;
}
PM_API_CATCH(CLR_ERROR)

BOOL GpiSetBackColor(HPS hps, LONG lColor) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!Usable(st, lColor, true))
        return FALSE;
    st->backColor = lColor;
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiQueryBackColor(HPS hps) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    return st ? st->backColor : CLR_ERROR;
}
PM_API_CATCH(CLR_ERROR)

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || (lMixMode != BM_DEFAULT && lMixMode != BM_OVERPAINT && lMixMode != BM_LEAVEALONE))
        return FALSE;
    st->backMix = lMixMode == BM_DEFAULT ? BM_LEAVEALONE : lMixMode;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL GpiMove(HPS hps, PPOINTL pptl) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || !pptl)
        return FALSE;
    st->position = *pptl;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || !pptl)
        return FALSE;
    *pptl = st->position;
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG, LONG) try {
    pm::ApiScope scope;
    cairo_t* cr = pm::gpi::ContextOf(hps);
    PsState* st = pm::gpi::StateOf(hps);
    pm::gpi::Rgb c;
    if (!cr || !st || !pptlPoint || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL ||
        !pm::gpi::ResolveColor(*st, st->color, false, c))
        return GPI_ERROR;
    // Both corners belong to the box: it covers whole pixels from the
    // lower left one to the upper right one.
    const LONG x0 = std::min(st->position.x, pptlPoint->x);
    const LONG x1 = std::max(st->position.x, pptlPoint->x) + 1;
    const LONG y0 = std::min(st->position.y, pptlPoint->y);
    const LONG y1 = std::max(st->position.y, pptlPoint->y) + 1;
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    if (lControl & DRO_FILL) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_fill(cr);
    }
    if (lControl & DRO_OUTLINE) {
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, x1 - x0 - 1, y1 - y0 - 1);
        cairo_stroke(cr);
    }
    // The current position stays where it was, as on the platform.
    return GPI_OK;
}
PM_API_CATCH(GPI_ERROR)
