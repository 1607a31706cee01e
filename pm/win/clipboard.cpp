// The clipboard API over the X CLIPBOARD selection: opening is a lock of the
// process (one thread at a time), the content is the selection's.
#include "pm/pmclip.h"

#include "kernel/apiscope.h"
#include "win/internal.h"
#include "x11/xclipboard.h"

#include <condition_variable>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

// How long a reader waits for another client's answer.
constexpr std::chrono::milliseconds kAnswerBound{1000};

std::mutex clipMutex;
std::condition_variable& clipFree = *new std::condition_variable;
bool clipOpen = false;
std::thread::id clipThread;
// What WinQueryClipbrdData handed out: valid until emptied or reopened.
std::string& fetched = *new std::string;
bool haveFetched = false;

bool OpenHere() {
    return clipOpen && clipThread == std::this_thread::get_id();
}

bool Start() {
    // The selection's window is an object window of this process.
    pm::win::SharedState st;
    st.pid = uint32_t(getpid());
    st.flags = pm::win::kStateObject;
    return pm::x11::ClipboardStart(pm::win::PackState(st, "PMClipboard"));
}

} // namespace

using pm::win::SetError;

BOOL WinOpenClipbrd(HAB) try {
    pm::ApiScope scope;
    if (!Start()) {
        SetError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::unique_lock<std::mutex> g(clipMutex);
    if (OpenHere())
        return TRUE;
    clipFree.wait(g, [] { return !clipOpen; });
    clipOpen = true;
    clipThread = std::this_thread::get_id();
    fetched.clear();
    haveFetched = false;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinCloseClipbrd(HAB) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(clipMutex);
    if (!OpenHere()) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    clipOpen = false;
    clipFree.notify_one();
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinEmptyClipbrd(HAB) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(clipMutex);
    if (!OpenHere()) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    fetched.clear();
    haveFetched = false;
    pm::x11::ClipboardRelease();
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinSetClipbrdData(HAB, uintptr_t ulData, USHORT fmt, USHORT rgfFmtInfo) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(clipMutex);
    if (!OpenHere()) {
        SetError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    if (fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER) || !ulData) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string text(reinterpret_cast<const char*>(ulData));
    if (!pm::x11::ClipboardOffer(text)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Our own reader sees the new text, not what it fetched before.
    fetched = text;
    haveFetched = true;
    return TRUE;
}
PM_API_CATCH(FALSE)

uintptr_t WinQueryClipbrdData(HAB, USHORT fmt) try {
    pm::ApiScope scope;
    std::lock_guard<std::mutex> g(clipMutex);
    if (!OpenHere()) {
        SetError(ERROR_INVALID_FUNCTION);
        return 0;
    }
    if (fmt != CF_TEXT) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!haveFetched) {
        std::string text;
        if (!pm::x11::ClipboardFetch(text, kAnswerBound))
            return 0;
        fetched = std::move(text);
        haveFetched = true;
    }
    return reinterpret_cast<uintptr_t>(fetched.c_str());
}
PM_API_CATCH(0)
