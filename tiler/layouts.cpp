// The layouts: rows, columns, cascades and the rotation of places.
#include "tiler/tiler.h"

#include "app/globals.h"
#include "tiler/tilerimpl.h"

#include <algorithm>
#include <vector>

namespace {

LONG Sv(SHORT index) {
    return WinQuerySysValue(HWND_DESKTOP, index);
}

void SetRecord(SWP& swp, HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) {
    swp = SWP{};
    swp.hwnd = hwnd;
    swp.x = SHORT(x);
    swp.y = SHORT(y);
    swp.cx = SHORT(cx);
    swp.cy = SHORT(cy);
}

// The lower left corner and the size of a window in its parent.
void RectInParent(HWND hwnd, SWP& swp) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinMapWindowPoints(hwnd, WinQueryWindow(hwnd, QW_PARENT, FALSE), (PPOINTL)&r, 2);
    SetRecord(swp, hwnd, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

} // namespace

void PlaceTiles(PSWP records, UCHAR count, USHORT sound) {
    if (!count)
        return;
    if (!sound) {
        // Every window at once: the user sees one change of the desktop.
        for (UCHAR i = 0; i < count; ++i)
            records[i].fs = SWP_SIZE | SWP_MOVE | SWP_RESTORE;
        WinSetMultWindowPos(hab, records, count);
        return;
    }
    for (UCHAR i = 0; i < count; ++i) {
        const SWP& s = records[i];
        WinSetWindowPos(s.hwnd, 0, s.x, s.y, s.cx, s.cy, SWP_SIZE | SWP_RESTORE);
        WinSetWindowPos(s.hwnd, 0, s.x, s.y, s.cx, s.cy, SWP_MOVE);
        PlayScaleNote();
    }
}

USHORT TileByRows(HWND* array, HWND parent, UCHAR count, USHORT sound) {
    if (!count)
        return 0;
    if (sound)
        StartScale(+1, count);
    TileArea area;
    QueryTileArea(parent, &area);
    int perRowMax = count < 3 ? 1 : count < 7 ? 2 : 3;
    int rows = (count + perRowMax - 1) / perRowMax;
    int excess = rows * perRowMax - count;
    LONG rowHeight = area.height / rows;
    std::vector<SWP> records(count);
    int next = 0;
    for (int j = 0; j < rows; ++j) {
        int n = perRowMax - (j < excess ? 1 : 0);
        LONG y = area.top - (j + 1) * rowHeight;
        LONG cx = area.width / n;
        for (int k = n - 1; k >= 0; --k, ++next)
            SetRecord(records[next], array[next], area.left + k * cx, y, cx, rowHeight);
    }
    PlaceTiles(records.data(), count, sound);
    return 0;
}

USHORT TileByColumns(HWND* array, HWND parent, UCHAR count, USHORT sound) {
    if (!count)
        return 0;
    if (sound)
        StartScale(-1, count);
    TileArea area;
    QueryTileArea(parent, &area);
    int perColumn[3] = {count, 0, 0};
    int columns = 1;
    if (count >= 2 && count <= 4) {
        columns = 2;
        perColumn[0] = count / 2;
        perColumn[1] = count / 2 + count % 2;
    } else if (count >= 5) {
        columns = 3;
        int q = count / 3, r = count % 3;
        if (r == 2) {
            perColumn[0] = q;
            perColumn[1] = perColumn[2] = q + 1;
        } else {
            perColumn[0] = perColumn[1] = q;
            perColumn[2] = q + r;
        }
    }
    LONG columnWidth = area.width / columns;
    std::vector<SWP> records(count);
    int next = 0;
    for (int j = 0; j < columns; ++j) {
        int n = perColumn[j];
        LONG x = area.left + j * columnWidth;
        LONG cy = area.height / n;
        for (int k = n; k >= 1; --k, ++next)
            SetRecord(records[next], array[next], x, area.top - k * cy, columnWidth, cy);
    }
    PlaceTiles(records.data(), count, sound);
    return 0;
}

USHORT CascadeWindows(HWND* array, HWND parent, UCHAR count, USHORT direction, USHORT sound) {
    if (!count)
        return 0;
    TileArea area;
    QueryTileArea(parent, &area);
    LONG step = Sv(SV_CYSIZEBORDER) + Sv(SV_CYTITLEBAR);
    LONG cx =
        std::max<LONG>(area.width + step - count * step,
                       6 * Sv(SV_CYTITLEBAR) + Sv(SV_CYTITLEBAR) / 4 + 2 * Sv(SV_CYSIZEBORDER));
    LONG cy = std::max<LONG>(area.height + step - count * step, Sv(SV_CYSIZEBORDER) + step);
    bool right = direction != CASCADE_TO_LEFT;
    USHORT fit = USHORT(std::min<LONG>(step ? area.height / step : count, count));
    LONG x = right ? 0 : area.width - cx;
    LONG y = area.top - cy;
    if (sound)
        StartScale(right ? +1 : -1, fit);
    // The bottom of the z-order first: the topmost window, which stays on
    // top, gets the last place of the cascade.
    std::vector<SWP> records;
    records.reserve(count);
    for (int i = count - 1; i >= 0; --i) {
        records.emplace_back();
        SetRecord(records.back(), array[i], area.left + x, y, cx, cy);
        if (sound)
            PlaceTiles(&records.back(), 1, sound);
        // The next window would fall below the area, or, where the area
        // is too narrow for the windows at their least width, leave it at
        // the side (onto another monitor): a new cascade the other way.
        bool below = y - step < area.top - area.height;
        bool beside = right ? x + step + cx > area.width : x - step < 0;
        if (below || (beside && area.width >= cx)) {
            right = !right;
            x = right ? 0 : area.width - cx;
            y = area.top - cy;
            if (sound)
                StartScale(right ? +1 : -1, USHORT(i));
        } else {
            x += right ? step : -step;
            y -= step;
        }
    }
    if (!sound)
        PlaceTiles(records.data(), count, sound);
    return 0;
}

USHORT RotateWindows(HWND* array, HWND excluded, UCHAR count, USHORT sound) {
    if (count < 2)
        return 0;
    if (sound)
        StartScale(0, count);
    HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    // Every window takes the place and size the next one in the array had,
    // the last one those of the first: all read before any moves, all set
    // together.
    std::vector<SWP> places(count), records(count);
    for (UCHAR k = 0; k < count; ++k)
        RectInParent(array[k], places[k]);
    for (UCHAR k = 0; k < count; ++k) {
        const SWP& target = places[(k + 1) % count];
        SetRecord(records[k], array[k], target.x, target.y, target.cx, target.cy);
        records[k].fs = SWP_SIZE | SWP_MOVE;
    }
    WinSetMultWindowPos(hab, records.data(), count);
    if (sound)
        PlayScaleNote();
    HWND last = array[count - 1];
    if (WinQueryWindow(HWND_DESKTOP, QW_TOP, FALSE) != active)
        WinSetWindowPos(last, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    else if (active != excluded && (WinQueryWindowULong(active, QWL_STYLE) & FS_SIZEBORDER))
        WinSetWindowPos(last, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_ACTIVATE);
    else
        WinSetWindowPos(last, active, 0, 0, 0, 0, SWP_ZORDER);
    return 0;
}
