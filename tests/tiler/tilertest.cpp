#include "tilertest.h"

#include "default_options.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace tilertest {

std::string ToString(const Rect& r) {
    std::ostringstream o;
    o << r.x << "," << r.y << " " << r.cx << "x" << r.cy;
    return o.str();
}

std::map<HWND, TreeEntry> Tree() {
    std::map<HWND, TreeEntry> out;
    std::string text;
    if (RunCommand({BinPath("pmwin"), "tree"}, &text) != 0)
        return out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        std::istringstream in(line.substr(indent));
        std::string handle, cls, id, style, pid, shown;
        TreeEntry e;
        in >> handle >> cls >> id >> style >> pid >> e.r.x >> e.r.y >> e.r.cx >> e.r.cy >> shown;
        unsigned hi = 0, lo = 0;
        if (sscanf(handle.c_str(), "0x%x:%x", &hi, &lo) != 2)
            continue;
        e.depth = int(indent / 2);
        e.cls = cls;
        e.style = std::stoul(style, nullptr, 16);
        e.pid = std::stol(pid);
        e.visible = shown == "visible";
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (rest.size() >= 2)
            e.text = rest.substr(1, rest.size() - 2);
        out[HWND((hi << 16) | lo)] = e;
    }
    return out;
}

bool XRect(HWND hwnd, Rect& r) {
    char id[16];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)hwnd);
    std::string out;
    if (RunCommand({"xwininfo", "-id", id}, &out) != 0)
        return false;
    auto field = [&](const std::string& name) {
        size_t at = out.find(name);
        return at == std::string::npos ? -1 : std::stoi(out.substr(at + name.size()));
    };
    int ax = field("Absolute upper-left X:"), ay = field("Absolute upper-left Y:");
    int w = field("Width:"), h = field("Height:"), border = field("Border width:");
    if (w < 0 || h < 0 || border < 0)
        return false;
    // xwininfo gives the outer corner and the size inside the border: the
    // whole rectangle holds the border too (a manager's frame has one).
    w += 2 * border;
    h += 2 * border;
    int screenH = int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    r = {ax, screenH - (ay + h), w, h};
    return true;
}

namespace {

// Windows per row, top to bottom, and per column, left to right.
const std::vector<std::vector<int>> kRows = {
    {1},       {1, 1},    {1, 2},    {2, 2},       {1, 2, 2},    {2, 2, 2},
    {2, 2, 3}, {2, 3, 3}, {3, 3, 3}, {2, 2, 3, 3}, {2, 3, 3, 3},
};
const std::vector<std::vector<int>> kColumns = {
    {1},       {1, 1},    {1, 2},    {2, 2},    {1, 2, 2}, {2, 2, 2},
    {2, 2, 3}, {2, 3, 3}, {3, 3, 3}, {3, 3, 4}, {3, 4, 4},
};

// Beyond the tables: rows of 3 with the short ones first, three columns.
std::vector<int> RowsOf(int count) {
    if (count <= int(kRows.size()))
        return kRows[size_t(count - 1)];
    int rows = (count + 2) / 3;
    std::vector<int> v(size_t(rows), 3);
    for (int e = 0; e < rows * 3 - count; ++e)
        --v[size_t(e)];
    return v;
}

std::vector<int> ColumnsOf(int count) {
    if (count <= int(kColumns.size()))
        return kColumns[size_t(count - 1)];
    int q = count / 3, r = count % 3;
    return r == 2 ? std::vector<int>{q, q + 1, q + 1} : std::vector<int>{q, q, q + r};
}

} // namespace

std::vector<Rect> RowsTable(int count, int left, int width, int top, int height) {
    std::vector<Rect> out;
    std::vector<int> rows = RowsOf(count);
    int rh = height / int(rows.size());
    for (size_t j = 0; j < rows.size(); ++j) {
        int n = rows[j], cx = width / n;
        // The first of a row at its right end.
        for (int k = n - 1; k >= 0; --k)
            out.push_back({left + k * cx, top - int(j + 1) * rh, cx, rh});
    }
    return out;
}

std::vector<Rect> ColumnsTable(int count, int left, int width, int top, int height) {
    std::vector<Rect> out;
    std::vector<int> columns = ColumnsOf(count);
    int cw = width / int(columns.size());
    for (size_t j = 0; j < columns.size(); ++j) {
        int n = columns[j], cy = height / n;
        // The first of a column at its bottom.
        for (int k = n; k >= 1; --k)
            out.push_back({left + int(j) * cw, top - k * cy, cw, cy});
    }
    return out;
}

void TilerTest::TearDown() {
    if (peer.p.Pid() > 0)
        peer.p.CloseInput();
    MainWinTest::TearDown();
}

bool TilerTest::StartTiler(bool sound) {
    if (!WriteDefaultOptions())
        return false;
    if (sound) {
        std::string zeros;
        for (int i = 0; i < 40; ++i)
            zeros += " 00";
        // Sound options 0x13: the default's tune and bounce, and the sound
        // when repositioning.
        if (RunCommand({BinPath("pmprf"), "set", "DoradoVE", "ParlanOptions",
                        "17 00 13 00 00 00 00 00" + zeros + " 0F 00 02 00 00 00 00 00 01 00"}) != 0)
            return false;
    }
    return StartHost(false);
}

bool TilerTest::StartPeer() {
    return peer.Start();
}

static std::vector<HWND> Handles(const std::string& answer) {
    std::vector<HWND> v;
    std::istringstream in(answer);
    std::string word;
    in >> word;
    if (word != "hwnd")
        return v;
    unsigned long h;
    while (in >> std::hex >> h)
        v.push_back(HWND(h));
    return v;
}

std::vector<HWND> TilerTest::Frames(int n, const std::string& prefix, const std::string& fcf) {
    return Handles(peer.Ask("frames " + std::to_string(n) + " " + prefix + " " + fcf));
}

std::vector<HWND> TilerTest::Children(HWND frame, int n, const std::string& prefix) {
    char h[16];
    snprintf(h, sizeof h, "%lx", (unsigned long)frame);
    return Handles(peer.Ask(std::string("children ") + h + " " + std::to_string(n) + " " + prefix));
}

bool TilerTest::Peer(const std::string& cmd, HWND hwnd) {
    char h[16];
    snprintf(h, sizeof h, "%lx", (unsigned long)hwnd);
    return peer.Ask(cmd + " " + h) == "ok";
}

bool TilerTest::WaitPlaces(const std::vector<HWND>& windows, const std::vector<Rect>& want,
                           std::map<HWND, TreeEntry>* seen) {
    std::map<HWND, TreeEntry> tree;
    bool ok = WaitFor(
        [&] {
            tree = Tree();
            for (size_t i = 0; i < windows.size(); ++i)
                if (!tree.count(windows[i]) || !(tree[windows[i]].r == want[i]))
                    return false;
            return true;
        },
        15s, 20ms);
    if (seen)
        *seen = tree;
    if (!ok)
        for (size_t i = 0; i < windows.size(); ++i)
            ADD_FAILURE() << "window " << i << " at " << ToString(tree[windows[i]].r) << " not "
                          << ToString(want[i]);
    return ok;
}

std::vector<std::string> TilerTest::WaitBeeps(size_t n, std::chrono::milliseconds bound) {
    std::vector<std::string> beeps;
    WaitFor(
        [&] {
            beeps.clear();
            for (const std::string& l : BeepLog())
                if (l.rfind("beep ", 0) == 0)
                    beeps.push_back(l);
            return beeps.size() >= n;
        },
        bound, 20ms);
    return beeps;
}

int TilerTest::ScreenCx() const {
    return int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
}

int TilerTest::ScreenCy() const {
    return int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
}

} // namespace tilertest
