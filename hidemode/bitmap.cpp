// The DeroDize background picture: reading the .BMP file band by band into
// a memory bitmap, stretching it once to the screen, and the window that
// paints it 1:1.
#include "hidemode/bitmap.h"

#include "hidemode/bmpfile.h"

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

// True only when all `count` bytes came: a short read refuses the file.
bool ReadExactly(HFILE hf, BYTE* buffer, USHORT count) {
    USHORT done = 0;
    while (done < count) {
        USHORT got = 0;
        if (DosRead(hf, buffer + done, USHORT(count - done), &got) || got == 0)
            return false;
        done = USHORT(done + got);
    }
    return true;
}

USHORT ReadOpenFile(HFILE hf, HAB hab, HDC* phdc, HPS* phps, HBITMAP* phbm) {
    // The head and the colour table, with the bitmap-info structure at 14.
    BYTE info[BMP_INFO_BYTES] = {};
    if (!ReadExactly(hf, info, BMP_HEAD_BYTES))
        return 2;
    BITMAPFILELAYOUT layout;
    USHORT rc = CheckBitmapFileHead(info, &layout);
    if (rc)
        return rc;
    if (layout.colorTableBytes && !ReadExactly(hf, info + BMP_HEAD_BYTES, layout.colorTableBytes))
        return 2;
    PBITMAPINFO bmi = reinterpret_cast<PBITMAPINFO>(info + 14);

    USHORT rowsPerBand = USHORT(BMP_BAND_BYTES / layout.rowBytes);
    SEL band = 0;
    while (DosAllocSeg(USHORT(rowsPerBand * layout.rowBytes), &band, SEG_NONSHARED)) {
        band = 0;
        if (rowsPerBand <= 1)
            break;
        rowsPerBand = USHORT(rowsPerBand / 2);
    }
    ReleaseBitmap(phdc, phps, phbm);
    if (!band)
        return 4;

    SIZEL size = {layout.cx, layout.cy};
    *phdc = OpenMemoryDc(hab);
    if (*phdc)
        *phps = GpiCreatePS(hab, *phdc, &size, PU_PELS | GPIA_ASSOC);
    if (*phps)
        *phbm =
            GpiCreateBitmap(*phps, reinterpret_cast<PBITMAPINFOHEADER>(bmi), 0, nullptr, nullptr);
    if (!*phdc || !*phps || !*phbm) {
        ReleaseBitmap(phdc, phps, phbm);
        DosFreeSeg(band);
        return 3;
    }
    GpiSetBitmap(*phps, *phbm);

    BYTE* buffer = static_cast<BYTE*>(MAKEP(band, 0));
    if (rowsPerBand > layout.cy)
        rowsPerBand = layout.cy;
    USHORT rowsDone = 0;
    rc = 0;
    while (rowsDone < layout.cy) {
        if (!ReadExactly(hf, buffer, USHORT(rowsPerBand * layout.rowBytes))) {
            rc = 2;
            break;
        }
        GpiSetBitmapBits(*phps, rowsDone, rowsPerBand, buffer, bmi);
        rowsDone = USHORT(rowsDone + rowsPerBand);
        if (layout.cy - rowsDone < rowsPerBand)
            rowsPerBand = USHORT(layout.cy - rowsDone);
    }
    DosFreeSeg(band);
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
