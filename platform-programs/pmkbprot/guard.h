// The keyboard guard: while engaged it holds the keyboard of the display
// with an active grab, so that no other client sees a key, and lets it go
// once the password's scan codes have been typed in a row.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

class KeyboardGuard {
  public:
    KeyboardGuard() = default;
    ~KeyboardGuard();
    KeyboardGuard(const KeyboardGuard&) = delete;
    KeyboardGuard& operator=(const KeyboardGuard&) = delete;

    // Connects to the display ($DISPLAY); false when it cannot.
    bool Open();
    // Grabs the keyboard until the scan codes are typed; false when the
    // grab is refused (another client holds it) or the password is empty.
    bool Engage(const std::vector<uint8_t>& scanCodes);
    bool Engaged() const { return engaged_; }
    // Waits until the guard is released (for tests and shutdown), with a
    // bound in milliseconds; true when it is.
    bool WaitReleased(int ms);

  private:
    void Run();
    void Release();

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::atomic<bool> engaged_{false};
    std::vector<uint8_t> password_; // scan codes, only in memory
    std::vector<uint8_t> typed_;    // the last presses, as many as the password has
    uint8_t completingKey_ = 0;     // the key that completed the password, until it is up
};
