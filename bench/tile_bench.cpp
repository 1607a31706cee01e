// The tiling benchmark: on a private Xvfb, 60 windows (30 of a plain X
// client, 30 pm frames of another pm process) tiled by rows without sound,
// against a shell loop of `xdotool windowsize` and `windowmove` that gives
// the same 60 windows the same places, in one run on the same display.
// Prints both times and the ratio.
#include "app/globals.h"
#include "desktop.h"
#include "tiler/tiler.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

struct Place {
    HWND hwnd;
    SWP swp;
};

// The tiled windows with the places the tiler gave them.
std::vector<Place> Places() {
    HWND array[MAX_TILE_WINDOWS];
    UCHAR n = CollectTileWindows(HWND_DESKTOP, 0, array);
    std::vector<Place> v;
    for (UCHAR i = 0; i < n; ++i) {
        Place p{array[i], {}};
        WinQueryWindowPos(array[i], &p.swp);
        v.push_back(p);
    }
    return v;
}

} // namespace

int main() {
    Desktop desktop;
    if (!desktop.Start("tile_bench",
                       {{"bench_xclient", "30"}, {"bench_pmclient", "30", "sizeable"}}))
        return 1;
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    DosSemSet((HSEM)&delaySemaphore);

    HWND array[MAX_TILE_WINDOWS];
    UCHAR count = CollectTileWindows(HWND_DESKTOP, 0, array);
    if (count != 60) {
        fprintf(stderr, "tile_bench: %u windows to tile, not 60\n", count);
        return 1;
    }
    auto start = Clock::now();
    TileWindows(HWND_DESKTOP, 0, TILE_BY_ROWS, 0, 0);
    double tiled = MsSince(start);
    std::vector<Place> places = Places();

    // Elsewhere again, then the same places one window after the other.
    TileWindows(HWND_DESKTOP, 0, CASCADE_TO_RIGHT, 0, 0);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    std::string script;
    for (const Place& p : places) {
        std::string id = std::to_string(p.hwnd);
        script += "xdotool windowsize " + id + " " + std::to_string(p.swp.cx) + " " +
                  std::to_string(p.swp.cy) + "; xdotool windowmove " + id + " " +
                  std::to_string(p.swp.x) + " " + std::to_string(cy - (p.swp.y + p.swp.cy)) + "\n";
    }
    double shell = TimeProcess({"sh", "-c", script});

    printf("tile_bench: 60 windows by rows %.1f ms, xdotool loop %.1f ms, %.1fx faster\n", tiled,
           shell, shell / tiled);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
