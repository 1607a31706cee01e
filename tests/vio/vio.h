// Shared pieces of the pmvio tests: a pmvio process and its window read
// from this process, the system menu's drop-down of another process, real
// keys through XTEST (xdotool), and the pixels of a window.
#pragma once

#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"
#include "wininfo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace viotest {

using namespace pmtest;

// The pixels of a window as X has them.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // x, y from the top left.
    unsigned long At(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
    }
};

inline bool Grab(HWND hwnd, const std::string& dir, Image& img) {
    std::string ppm = dir + "/grab.ppm";
    char id[32];
    snprintf(id, sizeof id, "0x%lx", (unsigned long)hwnd);
    if (RunCommand({"sh", "-c",
                    std::string("xwd -silent -id ") + id + " | xwdtopnm 2>/dev/null > '" + ppm +
                        "'"}) != 0)
        return false;
    FILE* f = fopen(ppm.c_str(), "rb");
    if (!f)
        return false;
    int maxval = 0;
    bool ok = fscanf(f, "P6 %d %d %d", &img.width, &img.height, &maxval) == 3 && maxval == 255 &&
              fgetc(f) != EOF;
    if (ok) {
        img.rgb.resize(size_t(img.width) * size_t(img.height) * 3);
        ok = fread(img.rgb.data(), 1, img.rgb.size(), f) == img.rgb.size();
    }
    fclose(f);
    return ok;
}

class Vio : public PmQueueTest {
  protected:
    void SetUp() override { PmQueueTest::SetUp(); }
    void TearDown() override {
        vio.Kill();
        vio.Wait();
        PmQueueTest::TearDown();
    }

    // Starts build/bin/pmvio with args in the test's directory and waits
    // for its frame; false when it did not come.
    bool StartVio(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
        Process::Options o;
        o.env = std::move(env);
        o.workingDir = TempDir();
        std::vector<std::string> argv{BinPath("pmvio")};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!vio.Start(argv, o))
            return false;
        return WaitFor([&] { return (frame = FindVioFrame(PID(vio.Pid()))) != 0; }) &&
               WaitFor([&] { return WinIsWindowVisible(frame) != 0; });
    }

    // The top-level frame of that process whose client is a VioShield.
    HWND FindVioFrame(PID pid) {
        HWND found = 0;
        HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
        while (HWND w = WinGetNextWindow(e)) {
            WinLockWindow(w, FALSE);
            PID p = 0;
            TID t = 0;
            HWND c = WinWindowFromID(w, FID_CLIENT);
            if (!found && c && WinQueryWindowProcess(w, &p, &t) && p == pid &&
                ClassOf(c) == "VioShield") {
                found = w;
                client = c;
            }
        }
        WinEndEnumWindows(e);
        return found;
    }

    // The system menu's drop-down: the submenu of its item at position 0.
    HWND DropDown() {
        HWND sys = WinWindowFromID(frame, FID_SYSMENU);
        USHORT id = SHORT1FROMMR(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0));
        MENUITEM mi{};
        if (!WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi))
            return 0;
        return mi.hwndSubMenu;
    }
    USHORT ItemId(HWND menu, SHORT pos) {
        return SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0));
    }
    std::string ItemText(HWND menu, USHORT id) {
        char b[64] = {};
        USHORT n = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, 40), b));
        return std::string(b, n);
    }
    std::string FontItemText() {
        HWND drop = DropDown();
        return drop ? ItemText(drop, ItemId(drop, 12)) : std::string();
    }
    // Until the keys typed go to the window: pm records the frame as active
    // before X hands it the keyboard, and a key typed in between goes to
    // the window that had it.
    bool WaitActive() {
        return WaitFor([&] {
            return WinQueryActiveWindow(HWND_DESKTOP, FALSE) == frame && XInputFocus() == client;
        });
    }
    std::string FileText(const std::string& name) { return ReadFile(TempDir() + "/" + name); }

    // Starts a program that writes every byte it reads, raw, to keys.bin;
    // `setup` runs first (on the terminal).
    bool StartRecorder(const std::string& setup = "") {
        return StartVio(
                   {"sh", "-c", "stty raw -echo; " + setup + ": > ready; exec cat > keys.bin"}) &&
               WaitFor([&] { return Exists("ready"); }) && WaitActive();
    }
    bool Exists(const std::string& name) {
        return access((TempDir() + "/" + name).c_str(), F_OK) == 0;
    }
    // Presses a key and returns what the program read from it.
    std::string Press(const std::string& key, size_t expected) {
        const size_t before = FileText("keys.bin").size();
        if (!Xdo({"key", key}))
            return "xdotool failed";
        WaitFor([&] { return FileText("keys.bin").size() >= before + expected; });
        return FileText("keys.bin").substr(before);
    }

    Process vio;
    HWND frame = 0, client = 0;
};

} // namespace viotest
