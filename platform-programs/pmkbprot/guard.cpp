#include "guard.h"

#include <chrono>
#include <cstdlib>

namespace {

// X key codes of a PC keyboard are its set-1 scan codes plus 8.
constexpr int kKeycodeOffset = 8;

} // namespace

KeyboardGuard::~KeyboardGuard() {
    if (c_) {
        Release();
        xcb_disconnect(c_); // ends the reader's wait
    }
    if (reader_.joinable())
        reader_.join();
}

bool KeyboardGuard::Open() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
        xcb_disconnect(c_);
        c_ = nullptr;
        return false;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    reader_ = std::thread([this] { Run(); });
    return true;
}

bool KeyboardGuard::Engage(const std::vector<uint8_t>& scanCodes) {
    if (!c_ || scanCodes.empty())
        return false;
    std::lock_guard<std::mutex> g(mutex_);
    if (engaged_)
        return true;
    xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
        c_,
        xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    free(r);
    if (!ok)
        return false;
    password_ = scanCodes;
    completingKey_ = 0;
    typed_.clear();
    engaged_ = true;
    return true;
}

void KeyboardGuard::Release() {
    std::lock_guard<std::mutex> g(mutex_);
    if (!engaged_)
        return;
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    engaged_ = false;
    completingKey_ = 0;
    typed_.clear();
    released_.notify_all();
}

bool KeyboardGuard::WaitReleased(int ms) {
    std::unique_lock<std::mutex> g(mutex_);
    return released_.wait_for(g, std::chrono::milliseconds(ms), [this] { return !engaged_; });
}

void KeyboardGuard::Run() {
    // The grab sends every key of the display to this connection.
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
        uint8_t type = e->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
            bool release = false;
            {
                std::lock_guard<std::mutex> g(mutex_);
                if (engaged_ && type == XCB_KEY_PRESS && k->detail >= kKeycodeOffset) {
                    typed_.push_back(uint8_t(k->detail - kKeycodeOffset));
                    if (typed_.size() > password_.size())
                        typed_.erase(typed_.begin());
                    if (typed_ == password_)
                        completingKey_ = k->detail;
                }
                // Let go once the last key is up, so that its release does
                // not reach the focus window either.
                release = engaged_ && type == XCB_KEY_RELEASE && completingKey_ != 0 &&
                          k->detail == completingKey_;
            }
            if (release)
                Release();
        }
        free(e);
    }
}
