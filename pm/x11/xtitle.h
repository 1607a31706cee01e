// The title of a started session on the window of an X program that knows
// nothing of pm: the first top-level window that the program maps gets it
// (WM_NAME and _NET_WM_NAME), once; later the program may name it itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace pm::x11 {

class SessionTitle {
  public:
    // A client of its own that watches the root's new children from now on;
    // null without a display. Opened before the program starts, so that no
    // window of it is missed.
    static std::unique_ptr<SessionTitle> Watch();
    ~SessionTitle();
    SessionTitle(const SessionTitle&) = delete;
    SessionTitle& operator=(const SessionTitle&) = delete;

    // Waits, driven by the server's events, until a client whose process
    // (as the server knows it, X-Resource) `belongs` accepts maps a
    // top-level window, and gives that window the title: latin1 as WM_NAME
    // (STRING), utf8 as _NET_WM_NAME (UTF8_STRING). A window of a pm program
    // (pm's state property) is left alone: pm programs title themselves.
    // Gives up after ms, or once endFd (a process descriptor; -1: none)
    // becomes readable. True when a window got the title.
    bool Give(const std::function<bool(uint32_t pid)>& belongs, const std::string& latin1,
              const std::string& utf8, int endFd, int ms);

  private:
    SessionTitle() = default;
    ::xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0;
};

} // namespace pm::x11
