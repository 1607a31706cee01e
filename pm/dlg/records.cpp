// The records of the dialogs of this process, found by their handle.
#include "dlg/dlg.h"

#include "controls/builtin.h"

#include <map>
#include <mutex>

namespace pm::dlg {

namespace {

std::mutex recordsMutex;
std::map<HWND, DialogInfo>& Records() {
    static std::map<HWND, DialogInfo> records;
    return records;
}

} // namespace

void Remember(HWND dlg, const DialogInfo& info) {
    std::lock_guard<std::mutex> g(recordsMutex);
    Records()[dlg] = info;
}

void Forget(HWND dlg) {
    std::lock_guard<std::mutex> g(recordsMutex);
    Records().erase(dlg);
}

bool Recall(HWND dlg, DialogInfo& out) {
    std::lock_guard<std::mutex> g(recordsMutex);
    auto it = Records().find(dlg);
    if (it == Records().end())
        return false;
    out = it->second;
    return true;
}

bool Update(HWND dlg, const std::function<void(DialogInfo&)>& change) {
    std::lock_guard<std::mutex> g(recordsMutex);
    auto it = Records().find(dlg);
    if (it == Records().end())
        return false;
    change(it->second);
    return true;
}

MRESULT FrameDefault(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const controls::Builtin* frame = controls::FindBuiltin(1);
    if (frame && frame->proc)
        return frame->proc(dlg, msg, mp1, mp2);
    return WinDefWindowProc(dlg, msg, mp1, mp2);
}

} // namespace pm::dlg
