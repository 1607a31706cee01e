// The DeroDize background picture: reading the .BMP file band by band into
// a memory bitmap, stretching it once to the screen, and the window that
// paints it 1:1.
#include "hidemode/bitmap.h"

#include <cstdlib>
#include <cstring>

namespace {

// The device-open data of a memory context compatible with the screen.
PSZ memoryDcData[9] = {
    nullptr, const_cast<PSZ>("DISPLAY"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr};

HDC OpenMemoryDc(HAB hab) {
    return DevOpenDC(hab, OD_MEMORY, "*", 8L, memoryDcData, 0);
}

#define BITMAP_FIRST_READ 26
#define BITMAP_BAND_BYTES 0x8000

// True only when all `count` bytes came: a short read refuses the file.
bool ReadExactly(HFILE hf, BYTE* buffer, ULONG count) {
    ULONG done = 0;
    while (done < count) {
        const ULONG left = count - done;
        USHORT got = 0;
        if (DosRead(hf, buffer + done, USHORT(left > 0xFFFF ? 0xFFFF : left), &got) || got == 0)
            return false;
        done += got;
    }
    return true;
}

// The head of the file: its first 26 bytes, then as much more as the check
// asks for (the rest of the bitmap header, then its colour table), into
// `head`; 0 and the layout, or 2 or 5.
USHORT ReadHead(HFILE hf, BYTE* head, PBITMAPFILEHEAD layout) {
    ULONG fileBytes = 0, at = 0;
    if (DosChgFilePtr(hf, 0, FILE_END, &fileBytes) || DosChgFilePtr(hf, 0, FILE_BEGIN, &at))
        return 2;
    ULONG have = BITMAP_FIRST_READ;
    if (!ReadExactly(hf, head, have))
        return 2;
    for (int round = 0;; ++round) {
        USHORT rc = PmCheckBitmapFileHead(head, have, fileBytes, layout);
        if (rc)
            return rc;
        if (layout->cbHead <= have)
            break;
        if (round == 3 || layout->cbHead > CB_BITMAPFILEHEAD_MAX ||
            !ReadExactly(hf, head + have, layout->cbHead - have))
            return 2;
        have = layout->cbHead;
    }
    // Whatever lies between the colour table and the bits is passed over.
    if (layout->offBits != have && DosChgFilePtr(hf, LONG(layout->offBits), FILE_BEGIN, &at))
        return 2;
    return 0;
}

// The buffer the rows are read through: for compressed rows one block of
// all of them; else one band of at most 0x8000 bytes holding a whole number
// of rows (one row when a row is wider), whose row count is halved while
// the segment cannot be had. Null when there is no memory.
BYTE* AllocRowBuffer(const BITMAPFILEHEAD* layout, SEL* band, USHORT* rowsPerBand) {
    *band = 0;
    *rowsPerBand = 0;
    if (!layout->cbRow)
        return static_cast<BYTE*>(std::malloc(layout->cbBits));
    USHORT rows = USHORT(BITMAP_BAND_BYTES / layout->cbRow);
    if (rows == 0)
        rows = 1;
    // A size of 0 asks for a whole segment of 65536 bytes, the widest row.
    while (DosAllocSeg(USHORT(rows * layout->cbRow), band, SEG_NONSHARED)) {
        *band = 0;
        if (rows <= 1)
            return nullptr;
        rows = USHORT(rows / 2);
    }
    *rowsPerBand = rows > layout->cy ? layout->cy : rows;
    return static_cast<BYTE*>(MAKEP(*band, 0));
}

// The rows into the bitmap selected in `hps`: 0, or 2 for a short read or
// rows that do not decode.
USHORT ReadRows(HFILE hf, HPS hps, PBITMAPINFO bmi, const BITMAPFILEHEAD* layout, BYTE* buffer,
                USHORT rowsPerBand) {
    if (!layout->cbRow) {
        // The compressed rows' size, as far as they are read, goes with them.
        reinterpret_cast<PBITMAPINFOHEADER2>(bmi)->cbImage = layout->cbBits;
        if (!ReadExactly(hf, buffer, layout->cbBits) ||
            GpiSetBitmapBits(hps, 0, layout->cy, buffer, bmi) != layout->cy)
            return 2;
        return 0;
    }
    USHORT rowsDone = 0;
    while (rowsDone < layout->cy) {
        if (!ReadExactly(hf, buffer, ULONG(rowsPerBand) * layout->cbRow) ||
            GpiSetBitmapBits(hps, rowsDone, rowsPerBand, buffer, bmi) != rowsPerBand)
            return 2;
        rowsDone = USHORT(rowsDone + rowsPerBand);
        if (layout->cy - rowsDone < rowsPerBand)
            rowsPerBand = USHORT(layout->cy - rowsDone);
    }
    return 0;
}

USHORT ReadOpenFile(HFILE hf, HAB hab, HDC* phdc, HPS* phps, HBITMAP* phbm) {
    // The head and the colour table, with the bitmap-info structure at 14;
    // what the head does not fill stays 0 (absent colour entries are black).
    BYTE head[CB_BITMAPFILEHEAD_MAX] = {};
    BITMAPFILEHEAD layout;
    USHORT rc = ReadHead(hf, head, &layout);
    if (rc)
        return rc;
    PBITMAPINFO bmi = reinterpret_cast<PBITMAPINFO>(head + 14);

    SEL band = 0;
    USHORT rowsPerBand = 0;
    BYTE* buffer = AllocRowBuffer(&layout, &band, &rowsPerBand);
    ReleaseBitmap(phdc, phps, phbm);
    if (!buffer)
        return 4;
    SIZEL size = {layout.cx, layout.cy};
    *phdc = OpenMemoryDc(hab);
    if (*phdc)
        *phps = GpiCreatePS(hab, *phdc, &size, PU_PELS | GPIA_ASSOC);
    if (*phps)
        *phbm =
            GpiCreateBitmap(*phps, reinterpret_cast<PBITMAPINFOHEADER>(bmi), 0, nullptr, nullptr);
    if (!*phdc || !*phps || !*phbm) {
        rc = 3;
    } else {
        GpiSetBitmap(*phps, *phbm);
        rc = ReadRows(hf, *phps, bmi, &layout, buffer, rowsPerBand);
    }
    if (band)
        DosFreeSeg(band);
    else
        std::free(buffer);
    if (rc)
        ReleaseBitmap(phdc, phps, phbm);
    return rc;
}

} // namespace

void TrimBlanks(PSZ text) {
    if (!text)
        return;
    size_t start = 0;
    while (text[start] == ' ')
        ++start;
    size_t end = std::strlen(text);
    while (end > start && text[end - 1] == ' ')
        --end;
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
}

void ReleaseBitmap(HDC* phdc, HPS* phps, HBITMAP* phbm) {
    if (phbm) {
        if (phps && *phps)
            GpiSetBitmap(*phps, 0);
        if (*phbm)
            GpiDeleteBitmap(*phbm);
        *phbm = 0;
    } else if (phps && *phps) {
        GpiSetBitmap(*phps, 0);
    }
    if (phps && *phps) {
        GpiAssociate(*phps, 0);
        GpiDestroyPS(*phps);
        *phps = 0;
    }
    if (phdc && *phdc) {
        DevCloseDC(*phdc);
        *phdc = 0;
    }
}

USHORT ReadBitmapFile(PSZ path, HAB hab, HDC* phdc, HPS* phps, HBITMAP* phbm) {
    TrimBlanks(path);
    HFILE hf = 0;
    USHORT action = 0;
    if (DosOpen(path, &hf, &action, 0, 0, FILE_OPEN, 0x2010, 0))
        return 1;
    USHORT rc = ReadOpenFile(hf, hab, phdc, phps, phbm);
    DosClose(hf);
    return rc;
}

BOOL ScaleBitmapToRect(PRECTL rect, HDC* phdc, HPS* phps, HBITMAP* phbm) {
    BITMAPINFOHEADER header;
    if (!rect || !GpiQueryBitmapParameters(*phbm, &header))
        return FALSE;
    const USHORT width = header.cx, height = header.cy;
    HDC hdc = OpenMemoryDc(0);
    HPS hps = 0;
    HBITMAP hbm = 0;
    SIZEL size = {rect->xRight, rect->yTop};
    bool ok = hdc && (hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC)) != 0;
    if (ok) {
        header.cx = USHORT(rect->xRight);
        header.cy = USHORT(rect->yTop);
        ok = rect->xRight > 0 && rect->yTop > 0 && rect->xRight <= 0xFFFF && rect->yTop <= 0xFFFF &&
             (hbm = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr)) != 0 &&
             GpiSetBitmap(hps, hbm) != HBM_ERROR;
    }
    if (ok) {
        POINTL points[4] = {
            {rect->xLeft, rect->yBottom}, {rect->xRight, rect->yTop}, {0, 0}, {width, height}};
        ok = GpiBitBlt(hps, *phps, 4, points, ROP_SRCCOPY, BBO_IGNORE) != GPI_ERROR;
    }
    if (!ok) {
        ReleaseBitmap(&hdc, &hps, &hbm);
        return FALSE;
    }
    ReleaseBitmap(phdc, phps, phbm);
    *phdc = hdc;
    *phps = hps;
    *phbm = hbm;
    return TRUE;
}

BOOL PaintBitmap(HWND hwnd, HPS hpsWindow, PRECTL rect, HDC* phdc, HPS* phps, HBITMAP* phbm) {
    BITMAPINFOHEADER header;
    if (!GpiQueryBitmapParameters(*phbm, &header))
        return FALSE;
    RECTL r;
    if (rect)
        r = *rect;
    else
        WinQueryWindowRect(hwnd, &r);
    bool ok = GpiSetBackMix(hpsWindow, BM_OVERPAINT);
    if (ok) {
        POINTL points[4] = {
            {r.xLeft, r.yBottom}, {r.xRight, r.yTop}, {r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
        ok = GpiBitBlt(hpsWindow, *phps, 4, points, ROP_SRCCOPY, BBO_IGNORE) != GPI_ERROR;
    }
    if (!ok)
        ReleaseBitmap(phdc, phps, phbm);
    return ok ? TRUE : FALSE;
}

MRESULT BITMAPWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* data = static_cast<BitmapWindowData*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (!data)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY: {
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
        ReleaseBitmap(&data->hdc, &data->hps, &data->hbm);
        PFNWP previous = data->previousProc;
        std::free(data);
        WinSubclassWindow(hwnd, previous);
        return previous(hwnd, msg, mp1, mp2);
    }
    case WM_PAINT: {
        // The picture always stays behind every other window.
        WinSetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER | SWP_DEACTIVATE);
        RECTL update;
        HPS hps = WinBeginPaint(hwnd, 0, &update);
        if (!hps || !PaintBitmap(hwnd, hps, &update, &data->hdc, &data->hps, &data->hbm))
            WinAlarm(HWND_DESKTOP, WA_WARNING);
        if (hps)
            WinEndPaint(hps);
        return 0;
    }
    case WM_SHOW:
    case WM_MOVE: return 0;
    default: return data->previousProc(hwnd, msg, mp1, mp2);
    }
}

HWND CreateBitmapWindow(PSZ path) {
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    HWND hwnd = WinCreateWindow(
        HWND_DESKTOP, WC_STATIC, nullptr, WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_SYNCPAINT,
        0, 0, SHORT(cx), SHORT(cy), HWND_DESKTOP, HWND_BOTTOM, 0xFFFF, nullptr, nullptr);
    if (!hwnd) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return 0;
    }
    WinSetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER | SWP_DEACTIVATE);
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    HDC hdc = 0;
    HPS hps = 0;
    HBITMAP hbm = 0;
    if (ReadBitmapFile(path, 0, &hdc, &hps, &hbm) || !ScaleBitmapToRect(&rect, &hdc, &hps, &hbm)) {
        ReleaseBitmap(&hdc, &hps, &hbm);
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        WinDestroyWindow(hwnd);
        return 0;
    }
    const size_t length = std::strlen(path);
    auto* data =
        static_cast<BitmapWindowData*>(std::malloc(offsetof(BitmapWindowData, path) + length + 1));
    if (!data) {
        ReleaseBitmap(&hdc, &hps, &hbm);
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        WinDestroyWindow(hwnd);
        return 0;
    }
    data->hab = 0;
    data->hdc = hdc;
    data->hps = hps;
    data->hbm = hbm;
    std::memcpy(data->path, path, length + 1);
    data->previousProc = WinSubclassWindow(hwnd, BITMAPWNDPROC);
    WinSetWindowPtr(hwnd, QWL_USER, data);
    WinInvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}
