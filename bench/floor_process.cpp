// The floor walk as a process of its own: start, connect, one walk of the
// desktop, exit. Beside `pmwin tree` it shows what any process that walks
// the desktop pays on top of the walk itself.
#include "floor.h"

#include <cstdio>

int main() {
    bench::FloorCount fc;
    double ms = 0;
    if (!bench::FloorWalk(fc, ms)) {
        fprintf(stderr, "floor_walk: cannot open the display\n");
        return 1;
    }
    printf("%d windows, %.2f ms\n", fc.windows, ms);
    return 0;
}
