// The input lock: the keyboard and the pointer of the whole display held
// by a client of their own, on an input-only window of that client, so that
// no other client gets a key or a click. The raw events that the input hook
// reads keep coming on the process's other connections.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace pm::x11 {

class InputLock {
  public:
    InputLock() = default;
    ~InputLock();
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

    // Takes both grabs, or confirms that they are still held, and drops the
    // input that the grabs delivered since the last call. False when the
    // server refused either (another client holds one): then none is held.
    bool Hold(uint32_t cursor);
    // Lets both go and closes the lock's connection.
    void Release();
    void ChangeCursor(uint32_t cursor);
    bool Held() const { return held_; }
    uint32_t Window() const { return window_; }

  private:
    bool Open();
    void Drain();
    ::xcb_connection_t* c_ = nullptr;
    uint32_t window_ = 0;
    bool held_ = false;
};

} // namespace pm::x11
