// The depth-first walk of the window tree. Every level enumerates the
// children of one window, topmost first, and descends into each child right
// after reporting it, so windows come in pre-order. One WalkState serves all
// levels of a walk and lives on the walking thread's stack, so that two
// threads can walk at the same time.
#include "winsys.h"

namespace {

HWND EnumLevel(HWND parent, WalkState* walk, EnumWindowCallback callback, PVOID context) {
    HWND result = 0;
    HENUM henum = WinBeginEnumWindows(parent);
    if (!henum)
        return 0;
    // keepGoing is tested first, so that no child is taken (and locked)
    // after the walk was stopped.
    while (walk->keepGoing) {
        HWND child = WinGetNextWindow(henum);
        if (!child)
            break;
        if (walk->started)
            walk->keepGoing = callback(child, walk->depth, context);
        else if (child == walk->startWindow)
            walk->started = TRUE; // the start window itself is not reported
        WinLockWindow(child, FALSE);
        result = child;
        if (walk->keepGoing) {
            // Also before the start was met: it may lie anywhere below.
            ++walk->depth;
            result = EnumLevel(child, walk, callback, context);
            --walk->depth;
        }
    }
    WinEndEnumWindows(henum);
    return result;
}

} // namespace

HWND EnumWindowTreeIn(USHORT scope, PCSZ className, HWND root, HWND start,
                      EnumWindowCallback callback, PVOID context) {
    if ((root != HWND_DESKTOP && root != HWND_OBJECT) || !callback)
        return 0;
    WalkState walk;
    walk.depth = 0;
    walk.started = start == root ? TRUE : FALSE;
    walk.keepGoing = 1;
    walk.startWindow = start;
    // The walk goes through the whole tree: pm reads it at once.
    PmSetEnumScope(scope, className);
    return EnumLevel(root, &walk, callback, context);
}

HWND EnumWindowTree(HWND root, HWND start, EnumWindowCallback callback, PVOID context) {
    return EnumWindowTreeIn(ENS_TREE, nullptr, root, start, callback, context);
}
