// Presentation spaces and filling rectangles.
#include "gpi/ps.h"

#include "kernel/apiscope.h"

#include <map>
#include <mutex>

namespace pm::gpi {

namespace {

struct Ps {
    HWND hwnd = 0;
    cairo_t* cr = nullptr;
};

std::mutex psMutex;
std::map<HPS, Ps> spaces;
HPS nextPs = 1;

struct Rgb {
    double r, g, b;
};

bool ColorOf(LONG index, Rgb& c) {
    static const Rgb table[] = {
        {1, 1, 1},  {0, 0, 1},   {1, 0, 0},    {1, 0, 1},    {0, 1, 0},  {0, 1, 1},
        {1, 1, 0},  {0, 0, 0},   {.5, .5, .5}, {0, 0, .5},   {.5, 0, 0}, {.5, 0, .5},
        {0, .5, 0}, {0, .5, .5}, {.5, .5, 0},  {.8, .8, .8},
    };
    if (index == CLR_WHITE) {
        c = {1, 1, 1};
        return true;
    }
    if (index == CLR_BLACK) {
        c = {0, 0, 0};
        return true;
    }
    if (index < 0 || index > CLR_PALEGRAY)
        return false;
    c = table[index];
    return true;
}

} // namespace

HPS CreatePs(HWND hwnd, cairo_surface_t* surface, int height, const RECTL* clip) {
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return 0;
    }
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    if (clip) {
        cairo_rectangle(cr, clip->xLeft, clip->yBottom, clip->xRight - clip->xLeft,
                        clip->yTop - clip->yBottom);
        cairo_clip(cr);
    }
    std::lock_guard<std::mutex> g(psMutex);
    HPS h = nextPs++;
    spaces[h] = Ps{hwnd, cr};
    return h;
}

cairo_t* ContextOf(HPS hps) {
    std::lock_guard<std::mutex> g(psMutex);
    auto it = spaces.find(hps);
    return it == spaces.end() ? nullptr : it->second.cr;
}

HWND WindowOf(HPS hps) {
    std::lock_guard<std::mutex> g(psMutex);
    auto it = spaces.find(hps);
    return it == spaces.end() ? 0 : it->second.hwnd;
}

void DestroyPs(HPS hps) {
    cairo_t* cr = nullptr;
    {
        std::lock_guard<std::mutex> g(psMutex);
        auto it = spaces.find(hps);
        if (it == spaces.end())
            return;
        cr = it->second.cr;
        spaces.erase(it);
    }
    cairo_surface_flush(cairo_get_target(cr));
    cairo_destroy(cr);
}

} // namespace pm::gpi

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
    pm::ApiScope scope;
    cairo_t* cr = pm::gpi::ContextOf(hps);
    pm::gpi::Rgb c;
    if (!cr || !prcl || !pm::gpi::ColorOf(lColor, c))
        return FALSE;
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, prcl->xLeft, prcl->yBottom, prcl->xRight - prcl->xLeft,
                    prcl->yTop - prcl->yBottom);
    cairo_fill(cr);
    return TRUE;
}
