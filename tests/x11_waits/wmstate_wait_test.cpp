// The waits for another client's WM_STATE see a change whose event came in
// the same read as the reply of their last look at the state: it waits in
// memory, not on the socket.
#include "replyhook.h"
#include "x11/xconn.h"

#include "pmtest.h"

#include <cstring>
#include <sys/ioctl.h>
#include <xcb/xcb.h>

using namespace pmtest;
namespace x11 = pm::x11;

namespace {

struct Case {
    const char* name;
    bool framed; // the window sits in a frame, as a manager puts it
    bool (*wait)(x11::Xid w, int ms);
};

void PrintTo(const Case& k, std::ostream* o) {
    *o << k.name;
}

bool WaitNormal(x11::Xid w, int ms) {
    return x11::WaitUntilWmState(w, 1, ms);
}

class WmStateWait : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        TestDisplay();
        c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "WM_STATE"), nullptr);
        ASSERT_TRUE(a);
        wmState = a->atom;
        free(a);
    }
    void TearDown() override {
        OnReplyRead(nullptr);
        xcb_disconnect(c);
    }

    xcb_window_t Window(xcb_window_t parent) {
        xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        return w;
    }
    void SetState(xcb_window_t w, uint32_t state) {
        uint32_t words[2] = {state, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, wmState, wmState, 32, 2, words);
    }
    void Sync() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t wmState = XCB_ATOM_NONE;
};

} // namespace

TEST_P(WmStateWait, SeesTheStateThatCameWithTheReplyOfItsLastLook) {
    const Case& k = GetParam();
    xcb_window_t w = Window(root);
    if (k.framed) {
        xcb_window_t frame = Window(root);
        xcb_reparent_window(c, w, frame, 0, 0);
    }
    SetState(w, 0); // withdrawn
    Sync();
    // Each look of the waiter is answered, just before it reads the answer,
    // by the next state: withdrawn, then 2 (neither normal nor iconic), then
    // normal. The last change's event is behind the answer that shows 2.
    const int ourFd = xcb_get_file_descriptor(c);
    std::vector<uint32_t> seen;
    OnReplyRead([&](int fd, const uint8_t* r, size_t size) {
        uint32_t type = 0, items = 0;
        if (fd == ourFd || size < 36)
            return;
        memcpy(&type, r + 8, 4);
        memcpy(&items, r + 16, 4);
        if (r[1] != 32 || type != wmState || items < 1)
            return;
        uint32_t state = 0;
        memcpy(&state, r + 32, 4);
        seen.push_back(state);
        if (state != 0 && state != 2)
            return;
        int before = 0;
        ioctl(fd, FIONREAD, &before);
        SetState(w, state == 0 ? 2 : 1);
        Sync();
        WaitFor(
            [&] {
                int now = 0;
                return ioctl(fd, FIONREAD, &now) == 0 && now > before;
            },
            2s);
    });
    const auto start = std::chrono::steady_clock::now();
    const int boundMs = 5000;
    EXPECT_TRUE(k.wait(w, boundMs));
    const auto took = std::chrono::steady_clock::now() - start;
    OnReplyRead(nullptr);
    // The waiter looked at each state, and did not sleep through the last.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0u);
    EXPECT_EQ(seen[1], 2u);
    EXPECT_EQ(seen.back(), 1u);
    EXPECT_LT(took, std::chrono::milliseconds(boundMs));
}

INSTANTIATE_TEST_SUITE_P(Waits, WmStateWait,
                         testing::Values(Case{"WmState", false, WaitNormal},
                                         Case{"Framed", true, x11::WaitUntilFramed}),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });
