// The state of a pm window that every process can read and write: one X
// property (_PM_STATE) on the window, read with one request.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace pm::win {

constexpr uint32_t kStateMagic = 0x31575050; // "PPW1"

enum StateFlags : uint32_t {
    kStateObject = 1, // an object window: never mapped, parent HWND_OBJECT
    kStateZeroCx = 2, // the X window is 1 wide, the pm window 0
    kStateZeroCy = 4,
    kStateFrame = 8, // the class has the frame words
    // The window's procedure answers WM_QUERYWINDOWPARAMS from the window's
    // text, which is the text property: other processes may read that
    // instead of asking. Cleared before another procedure takes over.
    kStateDefaultText = 16,
    // A child of the desktop: under a window manager its X parent may be the
    // manager's frame, yet in pm it stands on the desktop.
    kStateTopLevel = 32,
};

struct SharedState {
    uint32_t magic = kStateMagic;
    uint32_t pid = 0;
    uint32_t tid = 0;
    uint32_t flags = 0;
    uint32_t style = 0; // WS_VISIBLE comes from the X map state
    uint32_t id = 0;
    uint32_t owner = 0;
    int16_t frame[6] = {}; // QWS_XRESTORE ... QWS_YMINIMIZE
    uint32_t focusSave = 0;
    // followed by the class name
};

inline std::string PackState(const SharedState& s, const std::string& cls) {
    std::string out(sizeof s, '\0');
    memcpy(out.data(), &s, sizeof s);
    return out + cls;
}

// The longest class name a state carries.
constexpr size_t kMaxStateClass = 255;

// The one reader of _PM_STATE (any client may write it; the caller read it
// as type _PM_STATE, format 8): the record, the magic, and a class name of
// at most kMaxStateClass bytes without a NUL. The pid in it is what the
// writer claims: a window's process comes from the server (ClientPid).
inline bool UnpackState(const std::string& bytes, SharedState& s, std::string* cls) {
    if (bytes.size() < sizeof s || bytes.size() - sizeof s > kMaxStateClass)
        return false;
    if (bytes.find('\0', sizeof s) != std::string::npos)
        return false;
    memcpy(&s, bytes.data(), sizeof s);
    if (s.magic != kStateMagic)
        return false;
    if (cls)
        *cls = bytes.substr(sizeof s);
    return true;
}

} // namespace pm::win
