// Memory device contexts, presentation spaces on them, bitmaps and GpiBitBlt.
// A bitmap is a cairo image surface; a memory presentation space draws into
// the bitmap selected in it through the context of pm/gpi/ps.
#include "gpi/bmpformat.h"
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

// What a header handed to the bitmap calls describes: the 12-byte header,
// or a later one (pmgpi.h); false for any other.
bool FormatOf(const void* header, pm::gpi::BmpFormat* f) {
    return header &&
           pm::gpi::ParseBitmapInfo(static_cast<const uint8_t*>(header), SIZE_MAX, f) == 0;
}

// Uncompressed rows of `buffer` described by `f` (its colour table at
// `table`) into rows [start, start + count) of the surface, counted from
// the bottom, or from the top for rows that run top first.
void StoreRows(cairo_surface_t* s, LONG start, LONG count, const BYTE* buffer,
               const pm::gpi::BmpFormat& f, const BYTE* table) {
    cairo_surface_flush(s);
    BYTE* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const LONG height = cairo_image_surface_get_height(s);
    pm::gpi::BmpFormat row = f;
    row.cx = std::min<uint32_t>(f.cx, uint32_t(cairo_image_surface_get_width(s)));
    for (LONG i = 0; i < count; ++i) {
        const LONG r = start + i;
        const LONG y = f.topDown ? r : height - 1 - r;
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        pm::gpi::DecodeBmpRow(buffer + size_t(i) * f.rowBytes, row, table, out);
    }
    cairo_surface_mark_dirty(s);
}

// Compressed rows of a whole picture into the surface; false for data that
// does not describe it.
bool StoreCompressed(cairo_surface_t* s, const BYTE* buffer, const pm::gpi::BmpFormat& f,
                     const BYTE* table) {
    if (f.cx != uint32_t(cairo_image_surface_get_width(s)) ||
        f.cy != uint32_t(cairo_image_surface_get_height(s)) || f.cbImage == 0)
        return false;
    cairo_surface_flush(s);
    BYTE* data = cairo_image_surface_get_data(s);
    const ptrdiff_t stride = cairo_image_surface_get_stride(s) / 4;
    auto* bottom = reinterpret_cast<uint32_t*>(data) + stride * ptrdiff_t(f.cy - 1);
    const bool ok = pm::gpi::DecodeBmpRle(buffer, f.cbImage, f, table, bottom, -stride);
    cairo_surface_mark_dirty(s);
    return ok;
}

// Rows into the surface as GpiSetBitmapBits takes them; the rows set, or
// GPI_ALTERROR.
LONG SetRows(cairo_surface_t* s, LONG start, LONG scans, const BYTE* buffer, const void* info) {
    pm::gpi::BmpFormat f;
    if (!FormatOf(info, &f))
        return GPI_ALTERROR;
    const BYTE* table = static_cast<const BYTE*>(info) + f.tableAt;
    const LONG cy = cairo_image_surface_get_height(s);
    if (f.rows != pm::gpi::BmpRows::Plain) {
        if (start != 0 || scans < LONG(f.cy) || !StoreCompressed(s, buffer, f, table))
            return GPI_ALTERROR;
        return LONG(f.cy);
    }
    if (start >= cy)
        return 0;
    const LONG count = std::min(scans, cy - start);
    StoreRows(s, start, count, buffer, f, table);
    return count;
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
    pm::gpi::BmpFormat f;
    if (!FormatOf(pbmpNew, &f) || !pm::gpi::StateOf(hps))
        return 0;
    const bool init = flOptions & CBM_INIT;
    pm::gpi::BmpFormat initFormat;
    if (init && (!pbInitData || !FormatOf(pbmiInfo, &initFormat)))
        return 0;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(f.cx), int(f.cy));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return 0;
    }
    if (init && SetRows(s, 0, LONG(initFormat.cy), pbInitData, pbmiInfo) == GPI_ALTERROR) {
        cairo_surface_destroy(s);
        return 0;
    }
    // Kept, and given back by GpiQueryBitmapParameters, as a 12-byte header.
    const BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), USHORT(f.cx), USHORT(f.cy), 1,
                                     USHORT(f.bits)};
    std::lock_guard<std::mutex> g(tableMutex);
    HBITMAP h = nextHandle++;
    bitmaps[h] = Bitmap{s, header, 0};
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
    if (!pbBuffer || !pbmi || lScanStart < 0 || lScans < 0)
        return GPI_ALTERROR;
    std::lock_guard<std::mutex> g(tableMutex);
    auto ps = memorySpaces.find(hps);
    if (ps == memorySpaces.end())
        return GPI_ALTERROR;
    auto bm = bitmaps.find(ps->second.bitmap);
    if (bm == bitmaps.end())
        return GPI_ALTERROR;
    return SetRows(bm->second.surface, lScanStart, lScans, pbBuffer, pbmi);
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
