// A frame made with FCF_TASKLIST has an entry in the switch list under its
// title, visible and jumpable, for as long as it exists.
#include "controls/frame.h"

#include <unistd.h>

namespace pm::controls {

namespace {

SWCNTRL ControlOf(HWND frame, const FrameData& d) {
    SWCNTRL s{};
    s.hwnd = frame;
    s.hwndIcon = d.icon;
    s.idProcess = PID(getpid());
    s.uchVisibility = SWL_VISIBLE;
    s.fbJump = SWL_JUMPABLE;
    WinQueryWindowText(frame, sizeof s.szSwtitle, s.szSwtitle);
    return s;
}

} // namespace

void AddSwitchEntry(HWND frame) {
    FrameData* d = DataOf(frame, true);
    if (d->switchEntry)
        return;
    SWCNTRL s = ControlOf(frame, *d);
    d->switchEntry = WinAddSwitchEntry(&s);
}

void UpdateSwitchEntry(HWND frame) {
    FrameData* d = DataOf(frame);
    if (!d || !d->switchEntry)
        return;
    SWCNTRL s = ControlOf(frame, *d);
    WinChangeSwitchEntry(d->switchEntry, &s);
}

void RemoveSwitchEntry(HWND frame) {
    FrameData* d = DataOf(frame);
    if (!d || !d->switchEntry)
        return;
    WinRemoveSwitchEntry(d->switchEntry);
    d->switchEntry = 0;
}

} // namespace pm::controls
