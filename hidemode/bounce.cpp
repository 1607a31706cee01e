// The bouncing pointer: it keeps the velocity of its last step, starting
// at one pixel a step on each axis, and reverses at the edges of the screen.
#include "hidemode/hidemode.h"

#include <chrono>

BOUNCESTATE BounceState = {0, 0, 0, 0, 0};

namespace {

// The wall tones.
#define WALL_X_HZ 700
#define WALL_Y_HZ 900
#define WALL_MS 30

// The position ClampPointer last left the pointer at; a step reads it from
// there instead of asking again.
POINTL clampedAt = {0, 0};

// Where this thread last put the pointer, and when. The steps of a burst
// follow each other within microseconds: a position asked for so soon after
// is the one put there (a hand on the mouse is seen at the next burst), so
// the steps of a burst ask the server only once.
#define TRUSTED_SPAN std::chrono::milliseconds(2)
POINTL putAt = {0, 0};
std::chrono::steady_clock::time_point putWhen;

void QueryPointerPos(POINTL* ptl) {
    if (std::chrono::steady_clock::now() - putWhen < TRUSTED_SPAN) {
        *ptl = putAt;
        return;
    }
    WinQueryPointerPos(HWND_DESKTOP, ptl);
}

void SetPointerPos(LONG x, LONG y) {
    WinSetPointerPos(HWND_DESKTOP, (SHORT)x, (SHORT)y);
    putAt.x = (SHORT)x;
    putAt.y = (SHORT)y;
    putWhen = std::chrono::steady_clock::now();
}

} // namespace

BOOL ClampPointer(SHORT cxScreen, SHORT cyScreen, SHORT cxPointer) {
    SHORT half = (SHORT)((USHORT)cxPointer >> 1);
    POINTL ptl = {0, 0};
    QueryPointerPos(&ptl);
    LONG x = ptl.x, y = ptl.y;
    if (x > cxScreen - cxPointer)
        x = cxScreen - cxPointer;
    if (y < half)
        y = half;
    else if (y > cyScreen - half)
        y = cyScreen - half;
    BOOL moved = x != ptl.x || y != ptl.y;
    if (moved)
        SetPointerPos(x, y);
    clampedAt.x = x;
    clampedAt.y = y;
    return moved;
}

void BouncePointer(BOOL setUp, USHORT sound) {
    BOUNCESTATE* b = &BounceState;
    SHORT half = (SHORT)((USHORT)b->cxPointer >> 1);
    if (setUp) {
        b->cxPointer = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
        b->cyScreen = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        b->cxScreen = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        half = (SHORT)((USHORT)b->cxPointer >> 1);
        putWhen = std::chrono::steady_clock::time_point();
        ClampPointer(b->cxScreen, b->cyScreen, b->cxPointer);
        POINTL ptl = clampedAt;
        b->xPrevious = ptl.x > half ? ptl.x - 1 : ptl.x + 1;
        b->yPrevious = ptl.y > half ? ptl.y - 1 : ptl.y + 1;
        return;
    }

    ClampPointer(b->cxScreen, b->cyScreen, b->cxPointer);
    POINTL ptl = clampedAt;
    SHORT dx = ptl.x > b->xPrevious ? 1 : -1;
    SHORT dy = ptl.y > b->yPrevious ? 1 : -1;
    LONG ddx = ptl.x - b->xPrevious, ddy = ptl.y - b->yPrevious;
    SHORT speedX = (SHORT)(ddx < 0 ? -ddx : ddx);
    SHORT speedY = (SHORT)(ddy < 0 ? -ddy : ddy);
    BOOL hitX = FALSE, hitY = FALSE;
    if (ptl.x <= 0) {
        dx = 1;
        hitX = TRUE;
    } else if (ptl.x >= b->cxScreen - b->cxPointer) {
        dx = -1;
        hitX = TRUE;
    }
    if (ptl.y <= half) {
        dy = 1;
        hitY = TRUE;
    } else if (ptl.y >= b->cyScreen - half) {
        dy = -1;
        hitY = TRUE;
    }
    if (sound) {
        if (hitX && speedX != 0)
            DosBeep(WALL_X_HZ, WALL_MS);
        if (hitY && speedY != 0)
            DosBeep(WALL_Y_HZ, WALL_MS);
    }
    if (speedX < 1)
        speedX = 1;
    if (speedY < 1)
        speedY = 1;
    SetPointerPos(ptl.x + dx * speedX, ptl.y + dy * speedY);
    b->xPrevious = ptl.x;
    b->yPrevious = ptl.y;
}
