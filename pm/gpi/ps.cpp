// Presentation spaces and filling rectangles.
#include "gpi/ps.h"

#include "kernel/apiscope.h"
#include "pm/pmgpi.h"

#include <memory>
#include <mutex>

namespace pm::gpi {

namespace {

struct Ps {
    HWND hwnd = 0;
    cairo_t* cr = nullptr;
    std::unique_ptr<PsState> state;
};

std::mutex psMutex;
std::map<HPS, Ps> spaces;
HPS nextPs = 1;

bool IndexColor(LONG index, Rgb& c) {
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

bool ResolveColor(const PsState& st, LONG value, bool background, Rgb& out) {
    if (value == CLR_DEFAULT)
        value = background ? CLR_BACKGROUND : CLR_NEUTRAL;
    if (value == CLR_TRUE)
        value = CLR_BLACK;
    if (value == CLR_FALSE)
        value = CLR_WHITE;
    if (st.rgb && value >= 0) {
        if (value > 0xFFFFFF)
            return false;
        out = {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
               (value & 0xFF) / 255.0};
        return true;
    }
    return IndexColor(value, out);
}

namespace {

cairo_t* ContextFor(cairo_surface_t* surface, int height, const RECTL* clip) {
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    if (clip) {
        cairo_rectangle(cr, clip->xLeft, clip->yBottom, clip->xRight - clip->xLeft,
                        clip->yTop - clip->yBottom);
        cairo_clip(cr);
    }
    return cr;
}

} // namespace

HPS CreatePs(HWND hwnd, cairo_surface_t* surface, int height, const RECTL* clip) {
    cairo_t* cr = nullptr;
    if (surface && !(cr = ContextFor(surface, height, clip)))
        return 0;
    std::lock_guard<std::mutex> g(psMutex);
    HPS h = nextPs++;
    spaces[h] = Ps{hwnd, cr, std::make_unique<PsState>()};
    return h;
}

cairo_t* ContextOf(HPS hps) {
    std::lock_guard<std::mutex> g(psMutex);
    auto it = spaces.find(hps);
    return it == spaces.end() ? nullptr : it->second.cr;
}

PsState* StateOf(HPS hps) {
    std::lock_guard<std::mutex> g(psMutex);
    auto it = spaces.find(hps);
    return it == spaces.end() ? nullptr : it->second.state.get();
}

HWND WindowOf(HPS hps) {
    std::lock_guard<std::mutex> g(psMutex);
    auto it = spaces.find(hps);
    return it == spaces.end() ? 0 : it->second.hwnd;
}

bool SetPsSurface(HPS hps, cairo_surface_t* surface, int height) {
    cairo_t* cr = nullptr;
    if (surface && !(cr = ContextFor(surface, height, nullptr)))
        return false;
    cairo_t* old = nullptr;
    {
        std::lock_guard<std::mutex> g(psMutex);
        auto it = spaces.find(hps);
        if (it == spaces.end()) {
            if (cr)
                cairo_destroy(cr);
            return false;
        }
        old = it->second.cr;
        it->second.cr = cr;
    }
    if (old) {
        cairo_surface_flush(cairo_get_target(old));
        cairo_destroy(old);
    }
    return true;
}

void DestroyPs(HPS hps) {
    Ps ps;
    {
        std::lock_guard<std::mutex> g(psMutex);
        auto it = spaces.find(hps);
        if (it == spaces.end())
            return;
        ps = std::move(it->second);
        spaces.erase(it);
    }
    if (ps.cr) {
        cairo_surface_flush(cairo_get_target(ps.cr));
        cairo_destroy(ps.cr);
    }
}

} // namespace pm::gpi

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) try {
    pm::ApiScope scope;
    cairo_t* cr = pm::gpi::ContextOf(hps);
    pm::gpi::PsState* st = pm::gpi::StateOf(hps);
    pm::gpi::Rgb c;
    if (!cr || !st || !prcl || !pm::gpi::ResolveColor(*st, lColor, true, c))
        return FALSE;
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, prcl->xLeft, prcl->yBottom, prcl->xRight - prcl->xLeft,
                    prcl->yTop - prcl->yBottom);
    cairo_fill(cr);
    return TRUE;
}
PM_API_CATCH(FALSE)
