// The entry of the tiler: the windows that take part and the area they are
// arranged in.
#include "tiler/tiler.h"

#include "tiler/tilerimpl.h"

USHORT TileWindows(HWND parent, HWND excluded, TileOperation operation, USHORT sound,
                   SHORT demoArgument) {
    if (parent) {
        if (HWND client = WinWindowFromID(parent, FID_CLIENT))
            parent = client;
    }
    HWND array[MAX_TILE_WINDOWS];
    UCHAR count = CollectTileWindows(parent, excluded, array);
    switch (operation) {
    case TILE_BY_ROWS: return TileByRows(array, parent, count, sound);
    case TILE_BY_COLUMNS: return TileByColumns(array, parent, count, sound);
    case CASCADE_TO_RIGHT:
    case CASCADE_TO_LEFT: return CascadeWindows(array, parent, count, operation, sound);
    case ROTATE_WINDOWS: return RotateWindows(array, excluded, count, sound);
    case TILER_DEMO: return RunTilerDemo(excluded, parent != HWND_DESKTOP, demoArgument, sound);
    default: return 1;
    }
}

UCHAR CollectTileWindows(HWND parent, HWND excluded, HWND* array) {
    UCHAR count = 0;
    if (!parent)
        return 0;
    HENUM henum = WinBeginEnumWindows(parent);
    while (HWND child = WinGetNextWindow(henum)) {
        WinLockWindow(child, FALSE);
        if (count >= MAX_TILED_WINDOWS)
            continue;
        if (child == excluded)
            continue;
        ULONG style = WinQueryWindowULong(child, QWL_STYLE);
        if (!(style & FS_SIZEBORDER) || (style & WS_MINIMIZED) || !WinIsWindowVisible(child) ||
            IsDesktopFixture(child))
            continue;
        array[count++] = child;
    }
    WinEndEnumWindows(henum);
    return count;
}

void QueryTileArea(HWND parent, TileArea* area) {
    *area = TileArea{};
    if (parent == HWND_DESKTOP) {
        // The free part of the active window's monitor; the strip at the
        // bottom of the screen where the icons lie stays free.
        LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        LONG usable = WinQuerySysValue(HWND_DESKTOP, SV_CYFULLSCREEN) -
                      4 * WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER) -
                      WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
        RECTL work{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cyScreen};
        PmQueryWorkArea(WinQueryActiveWindow(HWND_DESKTOP, FALSE), &work);
        LONG bottom = work.yBottom > cyScreen - usable ? work.yBottom : cyScreen - usable;
        area->left = SHORT(work.xLeft);
        area->width = SHORT(work.xRight - work.xLeft);
        area->top = SHORT(work.yTop);
        area->height = SHORT(work.yTop > bottom ? work.yTop - bottom : 0);
        return;
    }
    RECTL r{};
    WinQueryWindowRect(parent, &r);
    WinMapWindowPoints(parent, WinQueryWindow(parent, QW_PARENT, FALSE), (PPOINTL)&r, 2);
    area->width = SHORT(r.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    area->top = SHORT(r.yTop - WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER));
    area->height = area->top;
}

SHORT TileAreaLeft(HWND parent) {
    TileArea a;
    QueryTileArea(parent, &a);
    return a.left;
}

SHORT TileAreaWidth(HWND parent) {
    TileArea a;
    QueryTileArea(parent, &a);
    return a.width;
}

SHORT TileAreaTop(HWND parent) {
    TileArea a;
    QueryTileArea(parent, &a);
    return a.top;
}

SHORT TileAreaHeight(HWND parent) {
    TileArea a;
    QueryTileArea(parent, &a);
    return a.height;
}
