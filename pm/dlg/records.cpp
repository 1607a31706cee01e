// The records of the dialogs of this process, found by their handle.
#include "dlg/dlg.h"

#include "controls/builtin.h"
#include "controls/records.h"

namespace pm::dlg {

namespace {

controls::WindowRecords<DialogInfo>& Records() {
    static controls::WindowRecords<DialogInfo>& records = *new controls::WindowRecords<DialogInfo>;
    return records;
}

} // namespace

void Remember(HWND dlg, const DialogInfo& info) {
    Records().Add(dlg, std::make_unique<DialogInfo>(info));
}

void Forget(HWND dlg) {
    Records().Remove(dlg);
}

bool Recall(HWND dlg, DialogInfo& out) {
    return Records().Copy(dlg, out);
}

bool Update(HWND dlg, const std::function<void(DialogInfo&)>& change) {
    return Records().Update(dlg, change);
}

MRESULT FrameDefault(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const controls::Builtin* frame = controls::FindBuiltin(1);
    if (frame && frame->proc)
        return frame->proc(dlg, msg, mp1, mp2);
    return WinDefWindowProc(dlg, msg, mp1, mp2);
}

} // namespace pm::dlg
