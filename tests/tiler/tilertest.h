// The tiler's tests: the program doradove on the test's X server arranges
// the windows of real processes (a pm peer, pmvio, pmshell, xterm, xlogo);
// the places are read back from other processes (pmwin tree, xwininfo).
#pragma once

#include "app/ids.h"
#include "mainwin.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tilertest {

using namespace pmtest;
using namespace mainwintest;

struct Rect {
    int x = 0, y = 0, cx = 0, cy = 0;
    bool operator==(const Rect&) const = default;
};
std::string ToString(const Rect& r);
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << ToString(r);
}

// One line of `pmwin tree`.
struct TreeEntry {
    Rect r;
    bool visible = false;
    int depth = 0;
    std::string cls, text;
    unsigned long style = 0;
    long pid = 0;
};
// The desktop as `pmwin tree` prints it, by handle.
std::map<HWND, TreeEntry> Tree();
// A foreign window's place from xwininfo, its border included, turned into
// desktop coordinates.
bool XRect(HWND hwnd, Rect& r);

// The places the tables give to count windows, in array order, within an
// area of the given left edge, width, top and height.
std::vector<Rect> RowsTable(int count, int left, int width, int top, int height);
std::vector<Rect> ColumnsTable(int count, int left, int width, int top, int height);

class TilerTest : public MainWinTest {
  protected:
    void TearDown() override;
    // The program with its sound option ("Make sound when repositioning")
    // on or off.
    bool StartTiler(bool sound = false);
    bool StartPeer();
    std::vector<HWND> Frames(int n, const std::string& prefix, const std::string& fcf = "");
    std::vector<HWND> Children(HWND frame, int n, const std::string& prefix);
    bool Peer(const std::string& cmd, HWND h);
    // Waits until every window has its place (pmwin tree); the places seen
    // last are in *seen.
    bool WaitPlaces(const std::vector<HWND>& windows, const std::vector<Rect>& want,
                    std::map<HWND, TreeEntry>* seen = nullptr);
    // The beep lines of the log once it holds n of them (or after the bound).
    std::vector<std::string> WaitBeeps(size_t n, std::chrono::milliseconds bound = 20s);
    // The desktop's tiling area with one monitor and no panel.
    int ScreenCx() const;
    int ScreenCy() const;
    int IconStrip() const { return 68; } // SV_CYSCREEN - usable height

    LinePeer peer{"tile_peer"};
};

} // namespace tilertest
