// The floor of the walk benchmarks: the fastest walk of the desktop a
// plain X client can make, to which every walk of pm is compared. It reads
// the tree level by level, each level one pipelined batch: the children,
// attributes, geometry, WM_NAME and WM_CLASS of every window.
#pragma once

namespace bench {

struct FloorCount {
    int windows = 0;
    long nameBytes = 0; // so that nothing read goes unused
};

// One walk of the display of DISPLAY on a connection of its own (opened
// before the clock starts, so that the figure is the walk alone); false
// when there is no display.
bool FloorWalk(FloorCount& out, double& ms);

} // namespace bench
