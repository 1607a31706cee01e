// Memory device contexts, presentation spaces on them, bitmaps and GpiBitBlt.
// A bitmap is a cairo image surface; a memory presentation space draws into
// the bitmap selected in it through the context of pm/gpi/ps.
#include "gpi/pels.h"
#include "gpi/ps.h"
#include "kernel/apiscope.h"
#include "pm/pmgpi.h"

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct MemoryDc {
    HPS ps = 0; // the presentation space associated, 0 for none
};

struct MemoryPs {
    HDC dc = 0;
    HBITMAP bitmap = 0;
};

struct Bitmap {
    cairo_surface_t* surface = nullptr;
    BITMAPINFOHEADER header{};
    HPS selectedIn = 0;
};

// The three tables change together, under one lock.
std::mutex tableMutex;
std::map<HDC, MemoryDc> dcs;
std::map<HPS, MemoryPs> memorySpaces;
std::map<HBITMAP, Bitmap> bitmaps;
ULONG nextHandle = 0x100;

// Cairo's image surfaces are at most 32767 pels a side.
constexpr USHORT kMaxSide = 32767;

bool UsableHeader(const BITMAPINFOHEADER& h) {
    return h.cbFix == sizeof(BITMAPINFOHEADER) && h.cx >= 1 && h.cy >= 1 && h.cx <= kMaxSide &&
           h.cy <= kMaxSide && h.cPlanes == 1 && pm::gpi::RowBytes(h.cx, h.cBitCount) != 0;
}

size_t PaletteEntries(const BITMAPINFO& bmi) {
    return bmi.cBitCount <= 8 ? size_t(1) << bmi.cBitCount : 0;
}

// Rows of `buffer` described by `bmi` into rows [start, start + count) of
// the surface (row 0 at the bottom).
void StoreRows(cairo_surface_t* s, USHORT cy, LONG start, LONG count, const BYTE* buffer,
               const BITMAPINFO& bmi) {
    cairo_surface_flush(s);
    BYTE* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t width = std::min<uint32_t>(bmi.cx, cairo_image_surface_get_width(s));
    const size_t rowBytes = pm::gpi::RowBytes(bmi.cx, bmi.cBitCount);
    const BYTE* palette = reinterpret_cast<const BYTE*>(bmi.argbColor);
    for (LONG i = 0; i < count; ++i) {
        const LONG y = cy - 1 - (start + i);
        pm::gpi::DecodeRow(buffer + size_t(i) * rowBytes, width, bmi.cBitCount, palette,
                           PaletteEntries(bmi),
                           reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
    }
    cairo_surface_mark_dirty(s);
}

bool DeleteBitmapLocked(HBITMAP hbm) {
    auto it = bitmaps.find(hbm);
    if (it == bitmaps.end() || it->second.selectedIn)
        return false;
    cairo_surface_destroy(it->second.surface);
    bitmaps.erase(it);
    return true;
}

} // namespace

HDC DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, PDEVOPENDATA, HDC) try {
    pm::ApiScope scope;
    if (lType != OD_MEMORY || lCount < 0)
        return 0;
    std::lock_guard<std::mutex> g(tableMutex);
    HDC h = nextHandle++;
    dcs[h] = MemoryDc{};
    return h;
}
PM_API_CATCH(0)

LONG DevCloseDC(HDC hdc) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(tableMutex);
    auto it = dcs.find(hdc);
    if (it == dcs.end())
        return DEV_ERROR;
    // A presentation space still associated is left unassociated, never
    // pointing at a context that is gone.
    auto ps = memorySpaces.find(it->second.ps);
    if (ps != memorySpaces.end())
        ps->second.dc = 0;
    dcs.erase(it);
    return DEV_OK;
}
PM_API_CATCH(DEV_ERROR)

HPS GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) try {
    pm::ApiScope scope;
    // Only pels as page units.
    if ((flOptions & 0x00FCUL) != PU_PELS ||
        (psizlSize && (psizlSize->cx < 0 || psizlSize->cy < 0)))
        return 0;
    const bool associate = hdc && (flOptions & GPIA_ASSOC);
    {
        std::lock_guard<std::mutex> g(tableMutex);
        if (associate) {
            auto it = dcs.find(hdc);
            if (it == dcs.end() || it->second.ps)
                return 0;
        }
    }
    HPS hps = pm::gpi::CreatePs(0, nullptr, 0, nullptr);
    if (!hps)
        return 0;
    std::lock_guard<std::mutex> g(tableMutex);
    auto it = dcs.find(hdc);
    if (associate && (it == dcs.end() || it->second.ps)) {
        pm::gpi::DestroyPs(hps);
        return 0;
    }
    memorySpaces[hps] = MemoryPs{associate ? hdc : 0, 0};
    if (associate)
        it->second.ps = hps;
    return hps;
}
PM_API_CATCH(0)

BOOL GpiAssociate(HPS hps, HDC hdc) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(tableMutex);
    auto ps = memorySpaces.find(hps);
    if (ps == memorySpaces.end())
        return FALSE;
    if (!hdc) {
        auto old = dcs.find(ps->second.dc);
        if (old != dcs.end())
            old->second.ps = 0;
        ps->second.dc = 0;
        return TRUE;
    }
    auto dc = dcs.find(hdc);
    if (ps->second.dc || dc == dcs.end() || dc->second.ps)
        return FALSE;
    dc->second.ps = hps;
    ps->second.dc = hdc;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL GpiDestroyPS(HPS hps) try {
    pm::ApiScope scope;
    {
        std::lock_guard<std::mutex> g(tableMutex);
        auto ps = memorySpaces.find(hps);
        if (ps == memorySpaces.end())
            return FALSE;
        // A bitmap still selected is set free; the context is left
        // unassociated.
        auto bm = bitmaps.find(ps->second.bitmap);
        if (bm != bitmaps.end())
            bm->second.selectedIn = 0;
        auto dc = dcs.find(ps->second.dc);
        if (dc != dcs.end())
            dc->second.ps = 0;
        memorySpaces.erase(ps);
    }
    pm::gpi::DestroyPs(hps);
    return TRUE;
}
PM_API_CATCH(FALSE)

HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO pbmiInfo) try {
    pm::ApiScope scope;
    if (!pbmpNew || !UsableHeader(*pbmpNew) || !pm::gpi::StateOf(hps))
        return 0;
    const bool init = flOptions & CBM_INIT;
    if (init && (!pbInitData || !pbmiInfo || pbmiInfo->cbFix != sizeof(BITMAPINFOHEADER) ||
                 pm::gpi::RowBytes(pbmiInfo->cx, pbmiInfo->cBitCount) == 0))
        return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pbmpNew->cx, pbmpNew->cy);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return 0;
    }
    if (init)
        StoreRows(s, pbmpNew->cy, 0, std::min<LONG>(pbmiInfo->cy, pbmpNew->cy), pbInitData,
                  *pbmiInfo);
    std::lock_guard<std::mutex> g(tableMutex);
    HBITMAP h = nextHandle++;
    bitmaps[h] = Bitmap{s, *pbmpNew, 0};
    return h;
}
PM_API_CATCH(0)

BOOL GpiDeleteBitmap(HBITMAP hbm) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(tableMutex);
    return DeleteBitmapLocked(hbm) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) try {
    pm::ApiScope scope;
    cairo_surface_t* surface = nullptr;
    int height = 0;
    HBITMAP previous;
    {
        std::lock_guard<std::mutex> g(tableMutex);
        auto ps = memorySpaces.find(hps);
        if (ps == memorySpaces.end() || (hbm && !ps->second.dc))
            return HBM_ERROR;
        previous = ps->second.bitmap;
        if (hbm == previous)
            return previous;
        if (hbm) {
            auto bm = bitmaps.find(hbm);
            if (bm == bitmaps.end() || bm->second.selectedIn)
                return HBM_ERROR;
            surface = bm->second.surface;
            height = bm->second.header.cy;
        }
        if (!pm::gpi::SetPsSurface(hps, surface, height))
            return HBM_ERROR;
        auto old = bitmaps.find(previous);
        if (old != bitmaps.end())
            old->second.selectedIn = 0;
        if (hbm)
            bitmaps[hbm].selectedIn = hps;
        ps->second.bitmap = hbm;
    }
    return previous;
}
PM_API_CATCH(HBM_ERROR)

LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO pbmi) try {
    pm::ApiScope scope;
    if (!pbBuffer || !pbmi || lScanStart < 0 || lScans < 0 ||
        pbmi->cbFix != sizeof(BITMAPINFOHEADER) ||
        pm::gpi::RowBytes(pbmi->cx, pbmi->cBitCount) == 0)
        return GPI_ALTERROR;
    std::lock_guard<std::mutex> g(tableMutex);
    auto ps = memorySpaces.find(hps);
    if (ps == memorySpaces.end())
        return GPI_ALTERROR;
    auto bm = bitmaps.find(ps->second.bitmap);
    if (bm == bitmaps.end())
        return GPI_ALTERROR;
    const LONG cy = bm->second.header.cy;
    if (lScanStart >= cy)
        return 0;
    const LONG count = std::min(lScans, cy - lScanStart);
    StoreRows(bm->second.surface, USHORT(cy), lScanStart, count, pbBuffer, *pbmi);
    return count;
}
PM_API_CATCH(GPI_ALTERROR)

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData) try {
    pm::ApiScope scope;
    if (!pbmpData)
        return FALSE;
    std::lock_guard<std::mutex> g(tableMutex);
    auto bm = bitmaps.find(hbm);
    if (bm == bitmaps.end())
        return FALSE;
    *pbmpData = bm->second.header;
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
               ULONG flOptions) try {
    pm::ApiScope scope;
    if ((lCount != 3 && lCount != 4) || !aptlPoints || lRop != ROP_SRCCOPY ||
        flOptions > BBO_IGNORE)
        return GPI_ERROR;
    cairo_surface_t* source = nullptr;
    int sourceHeight = 0;
    {
        std::lock_guard<std::mutex> g(tableMutex);
        auto ps = memorySpaces.find(hpsSource);
        if (ps == memorySpaces.end())
            return GPI_ERROR;
        auto bm = bitmaps.find(ps->second.bitmap);
        if (bm == bitmaps.end())
            return GPI_ERROR;
        // Held while drawing, should another thread delete the bitmap.
        source = cairo_surface_reference(bm->second.surface);
        sourceHeight = bm->second.header.cy;
    }
    cairo_t* cr = pm::gpi::ContextOf(hpsTarget);
    if (!cr) {
        cairo_surface_destroy(source);
        return GPI_ERROR;
    }
    const double tx0 = aptlPoints[0].x, ty0 = aptlPoints[0].y;
    const double tx1 = aptlPoints[1].x, ty1 = aptlPoints[1].y;
    const double sx0 = aptlPoints[2].x, sy0 = aptlPoints[2].y;
    const double sx1 = lCount == 4 ? double(aptlPoints[3].x) : sx0 + (tx1 - tx0);
    const double sy1 = lCount == 4 ? double(aptlPoints[3].y) : sy0 + (ty1 - ty0);
    if (tx1 == tx0 || ty1 == ty0 || sx1 == sx0 || sy1 == sy0) {
        cairo_surface_destroy(source);
        return GPI_OK;
    }
    // Target pm coordinates to source pels (the source's rows run down):
    // growing repeats pels and shrinking drops them, as BBO_IGNORE asks.
    const double a = (sx1 - sx0) / (tx1 - tx0);
    const double b = (sy1 - sy0) / (ty1 - ty0);
    cairo_matrix_t m;
    cairo_matrix_init(&m, a, 0, 0, -b, sx0 - a * tx0, sourceHeight - sy0 + b * ty0);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, std::min(tx0, tx1), std::min(ty0, ty1), std::fabs(tx1 - tx0),
                    std::fabs(ty1 - ty0));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(source);
    return ok ? GPI_OK : GPI_ERROR;
}
PM_API_CATCH(GPI_ERROR)
