// Stands in for the window list in these tests: it records the refreshes
// that the options ask for.
#include "winlist_double.h"

#include <mutex>

namespace {
std::mutex refreshesMutex;
std::vector<Refresh> refreshes;
} // namespace

std::vector<Refresh> Refreshes() {
    std::lock_guard<std::mutex> g(refreshesMutex);
    return refreshes;
}

void ClearRefreshes() {
    std::lock_guard<std::mutex> g(refreshesMutex);
    refreshes.clear();
}

USHORT RefreshList(HWND dialog, HWND select, USHORT redraw) {
    std::lock_guard<std::mutex> g(refreshesMutex);
    refreshes.push_back({dialog, select, redraw});
    return 1;
}
