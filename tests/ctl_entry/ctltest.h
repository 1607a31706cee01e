// Shared pieces of the edit control tests: a recording owner window with
// the control as its child, real typing through xdotool, the clipboard seen
// by xclip (another X client), and window pixels read back from the server.
#pragma once

#include "input.h"

#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace ctltest {

using namespace inputtest;

// The pixels of a window as the server has them (0x00RRGGBB, rows top
// down); empty when the window cannot be read.
inline std::vector<uint32_t> WindowPixels(HWND hwnd, int cx, int cy) {
    std::vector<uint32_t> px;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return px;
    }
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, hwnd, 0, 0, uint16_t(cx), uint16_t(cy), ~0u),
        nullptr);
    if (r && r->depth == 24 && xcb_get_image_data_length(r) >= cx * cy * 4) {
        px.resize(size_t(cx * cy));
        memcpy(px.data(), xcb_get_image_data(r), px.size() * 4);
        for (uint32_t& p : px)
            p &= 0xFFFFFF;
    }
    free(r);
    xcb_disconnect(c);
    return px;
}

// The clipboard as xclip reads it; false when xclip finds nothing.
inline bool XclipOut(std::string& out, const std::string& target = "") {
    std::vector<std::string> argv{"xclip", "-o", "-selection", "clipboard"};
    if (!target.empty()) {
        argv.push_back("-target");
        argv.push_back(target);
    }
    out.clear();
    return RunCommand(argv, &out, 10s) == 0;
}

// xclip owning the clipboard with a text, in the foreground until killed.
class XclipIn {
  public:
    bool Start(const std::string& text) {
        Process::Options o;
        o.pipeInput = true;
        o.captureOutput = true;
        if (!p.Start({"xclip", "-quiet", "-selection", "clipboard", "-i"}, o))
            return false;
        p.Write(text);
        p.CloseInput();
        // It owns the clipboard once another client reads the text there.
        return WaitFor([&] {
            std::string got;
            return XclipOut(got) && got == text;
        });
    }
    Process p;
};

class CtlTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        owner = WinCreateWindow(HWND_DESKTOP, "In", "owner", WS_VISIBLE, 50, 300, 500, 300, 0,
                                HWND_TOP, 1, nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    HWND Make(PCSZ cls, ULONG style, int x, int y, int cx, int cy, const char* text = "",
              USHORT id = 10, void* ctlData = nullptr) {
        return WinCreateWindow(owner, cls, text, style | WS_VISIBLE, SHORT(x), SHORT(y), SHORT(cx),
                               SHORT(cy), owner, HWND_TOP, id, ctlData, nullptr);
    }
    bool Focus(HWND hwnd) {
        return WinSetFocus(HWND_DESKTOP, hwnd) &&
               PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == hwnd; });
    }
    std::string Text(HWND hwnd) {
        char buf[2048] = "";
        WinQueryWindowText(hwnd, sizeof buf, buf);
        return buf;
    }
    bool Type(const std::string& s) { return Xdo({"type", "--delay", "15", s}); }
    bool Keys(std::vector<std::string> keys) {
        keys.insert(keys.begin(), "key");
        return Xdo(keys);
    }
    bool WaitText(HWND hwnd, const std::string& want) {
        return PumpUntil([&] { return Text(hwnd) == want; });
    }
    // The notification codes the owner got from control id, in order.
    std::vector<USHORT> Notes(USHORT id = 10) {
        std::vector<USHORT> v;
        for (const Got& g : GotOf(owner, WM_CONTROL))
            if ((g.mp1 & 0xFFFF) == id)
                v.push_back(USHORT(g.mp1 >> 16));
        return v;
    }
    int Count(USHORT code, USHORT id = 10) {
        std::vector<USHORT> v = Notes(id);
        return int(std::count(v.begin(), v.end(), code));
    }
    void ClearLog() {
        std::lock_guard<std::mutex> g(LogMutex());
        Gots().clear();
    }
    std::pair<int, int> Sel(HWND hwnd, ULONG msg = 0x0141 /* EM_QUERYSEL */) {
        ULONG r = LONGFROMMR(WinSendMsg(hwnd, msg, 0, 0));
        return {int(r & 0xFFFF), int(r >> 16)};
    }
    // Puts text on the clipboard through the API.
    bool SetClipboard(const std::string& text) {
        if (!WinOpenClipbrd(hab))
            return false;
        bool ok = WinEmptyClipbrd(hab) &&
                  WinSetClipbrdData(hab, uintptr_t(text.c_str()), CF_TEXT, CFI_POINTER);
        WinCloseClipbrd(hab);
        return ok;
    }
    HWND owner = 0;
};

} // namespace ctltest
