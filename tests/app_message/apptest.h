// Shared pieces of the tests of the program's core: a fixture that gives the
// test thread the program's anchor block and queue, and the message boxes
// of ShowMessage as another thread sees them on the screen, answered with
// real keys.
#pragma once

#include "app/globals.h"
#include "app/message.h"
#include "pm/pm.h"
#include "pmtest.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

using namespace pmtest;

// A message box as the screen shows it.
struct BoxSeen {
    HWND box = 0;
    std::string title;
    std::string text; // the text of its body
    HWND owner = 0;
    ULONG style = 0;        // the frame's window style
    USHORT boxOpenFlag = 0; // messageBoxOpen while the box was seen
    bool hasBody = false;   // its text is there
};

// The text of a window, read as any thread may.
inline std::string TextOf(HWND hwnd) {
    char text[400] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

// Every visible top-level window whose title begins with prefix.
inline std::vector<BoxSeen> BoxesTitled(const std::string& prefix) {
    std::vector<BoxSeen> boxes;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        std::string title = TextOf(h);
        if (title.compare(0, prefix.size(), prefix) != 0 || !WinIsWindowVisible(h))
            continue;
        BoxSeen seen;
        seen.box = h;
        seen.title = title;
        seen.owner = WinQueryWindow(h, QW_OWNER, FALSE);
        seen.style = WinQueryWindowULong(h, QWL_STYLE);
        seen.boxOpenFlag = messageBoxOpen;
        // The body is the box's child with id 0xFFFF; the buttons have
        // their MBID_ ids.
        HENUM c = WinBeginEnumWindows(h);
        while (HWND child = WinGetNextWindow(c)) {
            WinLockWindow(child, FALSE);
            if (WinQueryWindowUShort(child, QWS_ID) == 0xFFFF) {
                seen.text = TextOf(child);
                seen.hasBody = true;
            }
        }
        WinEndEnumWindows(c);
        boxes.push_back(seen);
    }
    WinEndEnumWindows(e);
    return boxes;
}

// Waits until a box titled exactly title is shown and active.
inline bool WaitForBox(const std::string& title, BoxSeen* seen,
                       std::chrono::milliseconds bound = 10s) {
    return WaitFor(
        [&] {
            for (const BoxSeen& b : BoxesTitled(title))
                if (b.title == title && b.hasBody &&
                    WinQueryActiveWindow(HWND_DESKTOP, FALSE) == b.box) {
                    *seen = b;
                    return true;
                }
            return false;
        },
        bound);
}

// A key typed on the real keyboard (XTEST).
inline bool Key(const std::string& key) {
    return RunCommand({"xdotool", "key", "--clearmodifiers", key}) == 0;
}

// One box that a call is expected to show, and the key that answers it.
struct Answer {
    std::string title;
    std::string key; // "Return", "Escape"
};

// While the test thread waits in a call that shows message boxes, another
// thread answers the expected boxes in order with real keys. Any further
// box of ShowMessage is answered with Escape and listed as unexpected, so
// that a call never hangs on a box the test did not foresee.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(std::vector<Answer> answers) : answers_(std::move(answers)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~BoxAnswerer() { Finish(); }
    // Call once call() has returned.
    void Finish() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    const std::vector<BoxSeen>& Seen() const { return seen_; }
    // Boxes that came although none (or no more) was expected.
    const std::vector<BoxSeen>& Unexpected() const { return unexpected_; }

  private:
    void Run() {
        for (const Answer& a : answers_) {
            BoxSeen b;
            if (!WaitForBox(a.title, &b))
                break;
            seen_.push_back(b);
            Key(a.key);
            // The box is gone before the next one is looked for.
            WaitFor([&] { return !WinIsWindow(0, b.box) || !WinIsWindowVisible(b.box); });
        }
        while (!done_) {
            BoxSeen b;
            WaitFor([&] { return done_ || ActiveBox(&b); }, 300s);
            if (!b.box)
                continue;
            unexpected_.push_back(b);
            Key("Escape");
            WaitFor([&] { return !WinIsWindow(0, b.box) || !WinIsWindowVisible(b.box); });
        }
    }
    static bool ActiveBox(BoxSeen* seen) {
        for (const BoxSeen& b : BoxesTitled(MESSAGE_TITLE_PREFIX))
            if (WinQueryActiveWindow(HWND_DESKTOP, FALSE) == b.box) {
                *seen = b;
                return true;
            }
        return false;
    }
    std::vector<Answer> answers_;
    std::vector<BoxSeen> seen_, unexpected_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The test thread holds the program's anchor block and queue.
class AppTest : public PmXTest {
  protected:
    void SetUp() override {
        PmXTest::SetUp();
        ::hab = WinInitialize(0);
        ::hmq = WinCreateMsgQueue(::hab, 100);
        ASSERT_NE(::hmq, 0u);
        messageBoxOpen = 0;
    }
    void TearDown() override {
        WinDestroyMsgQueue(::hmq);
        WinTerminate(::hab);
        ::hmq = 0;
        ::hab = 0;
        PmXTest::TearDown();
    }
    // Dispatches what is queued until pred() holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds bound = 10s) {
        return WaitFor(
            [&] {
                QMSG q;
                while (WinPeekMsg(::hab, &q, 0, 0, 0, PM_REMOVE))
                    WinDispatchMsg(::hab, &q);
                return pred();
            },
            bound);
    }
};

} // namespace apptest
